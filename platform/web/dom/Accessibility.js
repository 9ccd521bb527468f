// SPDX-License-Identifier: MIT
// What assistive technologies read of the dialog in the page: the application it lies in, its
// name (the caption's text alone) and description (the words that belong to no control, said
// as it opens), a polite live region that reads out what the program writes into a read-only
// edit, the controls' names and descriptions, and the radio groups' names.

mergeInto(LibraryManager.library, {
  $NumerelloAccess__deps: ['$NumerelloDom'],
  $NumerelloAccess: {
    // Names the dialog by its caption's text alone (the caption bar also holds the OK button)
    // and gives it its live region.
    // The dialog is the page's content, not a window over it: a group that says it is a dialog,
    // in an application (record.around, which the page holds). In an application a screen
    // reader that is in its focus mode, as it is in the numeral box, stays in it among the
    // controls, so the arrow keys reach the radio buttons, as on the desktop, instead of moving
    // its reading cursor; the application is around the dialog, not inside it, so that the
    // dialog is what the reader names on entry. Not the dialog role: Firefox makes a dialog's
    // showing a window activation, on which Orca puts back its browse mode (the digits typed
    // next then move among headings).
    prepareDialog: function (record, heading) {
      record.frame.setAttribute('role', 'group');
      record.frame.setAttribute('aria-roledescription', 'dialog');
      record.frame.setAttribute('aria-labelledby', heading.id);
      record.around = document.createElement('div');
      record.around.setAttribute('role', 'application');
      record.around.setAttribute('aria-labelledby', heading.id);
      record.around.appendChild(record.frame);
      const status = document.createElement('div');
      status.className = 'numerello-status';
      status.setAttribute('role', 'status');
      record.status = status;
    },
    // The words of the dialog that belong to no control (group captions, static texts)
    // describe it.
    describeWith: function (dialog, words, handle) {
      if (words.textContent === '') return;
      words.id = 'numerello-words-' + handle;
      const described = dialog.frame.getAttribute('aria-describedby');
      dialog.frame.setAttribute(
        'aria-describedby',
        described ? described + ' ' + words.id : words.id,
      );
    },
    // The dialog's words are said on opening, as a screen reader says a dialog's: a group is
    // only named, so the control that takes the focus first is described by them too, until it
    // loses the focus. (A live region would do, were it not dropped when a page's start floods
    // the screen reader with events; a focus is never dropped.)
    describeOpening: function (dialog, control) {
      const words = dialog.frame.getAttribute('aria-describedby');
      if (!words) return;
      const own = control.getAttribute('aria-describedby');
      control.setAttribute('aria-describedby', own ? words + ' ' + own : words);
      control.addEventListener(
        'blur',
        function () {
          if (own) control.setAttribute('aria-describedby', own);
          else control.removeAttribute('aria-describedby');
        },
        {once: true},
      );
    },
    // Puts "<name> <text>" into the dialog's live region. A screen reader drops an announcement
    // with the same text as the one before (Orca takes it for a duplicate), so every other one
    // ends in a no-break space, which no voice reads: the same result twice is read twice.
    announce: function (record, text) {
      const name = record.element.getAttribute('aria-label');
      NumerelloAccess.say(record.dialog, name ? name + ' ' + text : text);
    },
    say: function (dialog, line) {
      const status = dialog.status;
      dialog.announced = !dialog.announced;
      line += dialog.announced ? '' : '\u00a0';
      status.textContent = '';
      setTimeout(function () {
        status.textContent = line;
      }, 50);
    },
  },

  numerello_dom_set_accessible__deps: ['$NumerelloDom'],
  numerello_dom_set_accessible: function (handle, description, pointer, length) {
    const record = NumerelloDom.get(handle);
    record.element.setAttribute(
      description ? 'aria-description' : 'aria-label',
      NumerelloDom.text(pointer, length),
    );
  },

  // Puts the buttons' labels into one element with the radio group's role and name; it lies
  // over the client area, so the buttons keep their places.
  numerello_dom_name_group__deps: ['$NumerelloDom'],
  numerello_dom_name_group: function (handles, count, pointer, length) {
    if (count === 0) return;
    const first = NumerelloDom.get(HEAP32[handles >> 2]);
    const group = document.createElement('div');
    group.className = 'numerello-radio-group';
    group.setAttribute('role', 'radiogroup');
    group.setAttribute('aria-label', NumerelloDom.text(pointer, length));
    first.outer.before(group);
    for (let i = 0; i < count; ++i)
      group.appendChild(NumerelloDom.get(HEAP32[(handles >> 2) + i]).outer);
  },
});
