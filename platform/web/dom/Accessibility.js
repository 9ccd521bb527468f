// SPDX-License-Identifier: MIT
// What assistive technologies read of the dialog in the page: its name (the caption's text
// alone) and description (the words that belong to no control), a polite live region that
// reads out what the program writes into a read-only edit, the controls' names and
// descriptions, and the radio groups' names.

mergeInto(LibraryManager.library, {
  $NumerelloAccess__deps: ['$NumerelloDom'],
  $NumerelloAccess: {
    // Names the dialog by its caption's text alone (the caption bar also holds the OK button)
    // and gives it its live region.
    prepareDialog: function(record, heading) {
      record.frame.setAttribute('aria-labelledby', heading.id);
      var status = document.createElement('div');
      status.className = 'numerello-status';
      status.setAttribute('role', 'status');
      record.status = status;
    },
    // The words of the dialog that belong to no control (group captions, static texts)
    // describe it.
    describeWith: function(dialog, words, handle) {
      if (words.textContent === '')
        return;
      words.id = 'numerello-words-' + handle;
      var described = dialog.frame.getAttribute('aria-describedby');
      dialog.frame.setAttribute('aria-describedby', described ? described + ' ' + words.id : words.id);
    },
    // Puts "<name> <text>" into the dialog's live region; emptied first, so that the same result
    // twice is read twice.
    announce: function(record, text) {
      var status = record.dialog.status;
      var name = record.element.getAttribute('aria-label');
      status.textContent = '';
      setTimeout(function() { status.textContent = name ? name + ' ' + text : text; }, 50);
    },
  },

  numerello_dom_set_accessible__deps: ['$NumerelloDom'],
  numerello_dom_set_accessible: function(handle, description, pointer, length) {
    var record = NumerelloDom.get(handle);
    record.element.setAttribute(description ? 'aria-description' : 'aria-label',
                                NumerelloDom.text(pointer, length));
  },

  // Puts the buttons' labels into one element with the radio group's role and name; it lies
  // over the client area, so the buttons keep their places.
  numerello_dom_name_group__deps: ['$NumerelloDom'],
  numerello_dom_name_group: function(handles, count, pointer, length) {
    if (count === 0)
      return;
    var first = NumerelloDom.get(HEAP32[handles >> 2]);
    var group = document.createElement('div');
    group.className = 'numerello-radio-group';
    group.setAttribute('role', 'radiogroup');
    group.setAttribute('aria-label', NumerelloDom.text(pointer, length));
    first.outer.before(group);
    for (var i = 0; i < count; ++i)
      group.appendChild(NumerelloDom.get(HEAP32[(handles >> 2) + i]).outer);
  },
});
