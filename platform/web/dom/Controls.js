// SPDX-License-Identifier: MIT
// The dialog window and its controls as native HTML elements, placed in pixels that the C++
// half computes from dialog units. The C++ half names each control's kind ("edit", "static",
// "push", "radio", "check", "group") and hands its style as words ("visible tabstop readonly
// ..."): no style bit reaches the page.

mergeInto(LibraryManager.library, {
  // Base units of a face at a point size, as baseX | baseY << 16, at the page's scale for the
  // dialog of width x height dialog units; NumerelloLayout says how they are chosen. The dialog
  // keeps the choice for its next numerello_dom_place.
  numerello_dom_base_units__deps: ['$NumerelloDom', '$NumerelloLayout'],
  numerello_dom_base_units: function (dialog, face, length, pointSize, width, height) {
    const units = NumerelloLayout.choose(NumerelloDom.text(face, length), pointSize, width, height);
    NumerelloDom.get(dialog).layout = units;
    return units.baseX | (units.baseY << 16);
  },

  // Places a control (or, for a dialog, sizes its client area and sets its font, at the units
  // of its last numerello_dom_base_units) in pixels.
  numerello_dom_place__deps: ['$NumerelloDom', '$NumerelloLayout'],
  numerello_dom_place: function (handle, x, y, width, height) {
    const record = NumerelloDom.get(handle);
    if (NumerelloDom.is(record, 'dialog')) {
      NumerelloLayout.apply(record, width, height);
      return;
    }
    const outer = record.outer;
    outer.style.left = x + 'px';
    outer.style.top = y + 'px';
    outer.style.width = width + 'px';
    outer.style.height = height + 'px';
  },

  numerello_dom_create_dialog__deps: [
    '$NumerelloDom',
    '$NumerelloKeys',
    '$NumerelloAccess',
    '$NumerelloLayout',
  ],
  numerello_dom_create_dialog: function (
    caption,
    length,
    face,
    faceLength,
    closeButton,
    okCommand,
    cancelCommand,
  ) {
    const title = NumerelloDom.text(caption, length);
    const frame = document.createElement('div');
    frame.className = 'numerello-dialog';
    frame.hidden = true;
    const bar = document.createElement('div');
    bar.className = 'numerello-caption';
    bar.id = 'numerello-caption-' + NumerelloDom.windows.length;
    const heading = document.createElement('span');
    heading.id = bar.id + '-title';
    // The caption is the page's heading, as the window's title is the desktop's.
    heading.setAttribute('role', 'heading');
    heading.setAttribute('aria-level', '1');
    heading.textContent = title;
    bar.appendChild(heading);
    const record = {
      kind: 'dialog',
      frame: frame,
      element: frame,
      controls: [],
      caption: heading,
      ended: false,
      wake: null,
      pendingFocus: null,
      layout: null,
      okCommand: okCommand,
      cancelCommand: cancelCommand,
    };
    NumerelloAccess.prepareDialog(record, heading);
    const handle = NumerelloDom.add(record);
    record.handle = handle;
    record.command = function (id, code, from) {
      if (!record.ended) Module['_numerello_web_command'](handle, id, code, from);
    };
    if (closeButton) {
      // The caption's OK button, as the dialog's caption has it: it gives the OK command.
      const ok = document.createElement('button');
      ok.type = 'button';
      ok.className = 'numerello-caption-ok';
      ok.textContent = 'OK';
      ok.tabIndex = -1;
      ok.addEventListener('click', function () {
        record.command(okCommand, 0, 0);
      });
      bar.appendChild(ok);
    }
    const client = document.createElement('div');
    client.className = 'numerello-client';
    frame.appendChild(bar);
    frame.appendChild(client);
    frame.appendChild(record.status);
    record.client = client;
    frame.addEventListener(
      'keydown',
      function (event) {
        NumerelloKeys.keyDown(record, event);
      },
      true,
    );
    document.title = title;
    NumerelloDom.host().appendChild(record.around);
    return handle;
  },

  // The elements of one control of the kind: the element that takes the focus and the value,
  // the outermost one that is placed, and whether it takes the focus at all.
  $NumerelloElements__deps: ['$NumerelloDom', '$NumerelloEdit'],
  $NumerelloElements: {
    build: function (kind, has, label, radioName) {
      let outer, element;
      let takesFocus = true;
      switch (kind) {
        case 'edit':
          element = outer = document.createElement('input');
          element.type = 'text';
          element.value = label;
          element.readOnly = has('readonly');
          element.spellcheck = false;
          element.autocomplete = 'off';
          // A numeral, not words: no capitals, corrections or suggestions from a phone's keyboard,
          // and Enter (the OK command) labelled as the end of the entry.
          element.setAttribute('autocapitalize', 'off');
          element.setAttribute('autocorrect', 'off');
          element.enterKeyHint = 'done';
          NumerelloEdit.applyRules(element);
          if (!has('border')) element.classList.add('numerello-borderless');
          break;
        case 'static':
          element = outer = document.createElement('div');
          element.className = 'numerello-static';
          element.textContent = label;
          element.style.textAlign = has('center') ? 'center' : has('right') ? 'right' : 'left';
          if (label === '') element.setAttribute('aria-hidden', 'true'); // an empty static says nothing
          takesFocus = false;
          break;
        case 'push':
          element = outer = document.createElement('button');
          element.type = 'button';
          element.textContent = label;
          break;
        case 'radio':
        case 'check': {
          outer = document.createElement('label');
          outer.className = 'numerello-check' + (has('lefttext') ? ' numerello-left-text' : '');
          element = document.createElement('input');
          const radio = NumerelloDom.is({kind: kind}, 'radio');
          element.type = radio ? 'radio' : 'checkbox';
          if (radio) element.name = radioName;
          const span = document.createElement('span');
          span.textContent = label;
          outer.appendChild(element);
          outer.appendChild(span);
          break;
        }
        case 'group': {
          element = outer = document.createElement('div');
          element.className = 'numerello-group-box';
          const legend = document.createElement('span');
          legend.textContent = label;
          element.appendChild(legend);
          takesFocus = false;
          break;
        }
        default:
          throw new Error('numerello: no control of the kind "' + kind + '"');
      }
      return {outer: outer, element: element, takesFocus: takesFocus};
    },
  },

  numerello_dom_create_control__deps: ['$NumerelloDom', '$NumerelloAccess', '$NumerelloElements'],
  numerello_dom_create_control: function (
    dialogHandle,
    kindName,
    factWords,
    id,
    text,
    length,
    groupFirst,
    groupEnd,
    order,
    count,
  ) {
    const dialog = NumerelloDom.get(dialogHandle);
    const kind = NumerelloDom.known(NumerelloDom.kKinds, UTF8ToString(kindName), 'kind');
    const words = NumerelloDom.kStyleWords;
    const facts = UTF8ToString(factWords)
      .split(' ')
      .filter(function (word) {
        return word !== '';
      });
    facts.forEach(function (word) {
      NumerelloDom.known(words, word, 'style word');
    });
    const has = function (word) {
      return facts.indexOf(NumerelloDom.known(words, word, 'style word')) >= 0;
    };
    const label = NumerelloDom.text(text, length);
    const built = NumerelloElements.build(
      kind,
      has,
      label,
      'numerello-' + dialogHandle + '-group-' + groupFirst,
    );
    const outer = built.outer,
      element = built.element,
      takesFocus = built.takesFocus;
    outer.classList.add('numerello-control');
    // The first control of the template lies on top.
    outer.style.zIndex = String(count - order);
    outer.hidden = !has('visible');
    if ('disabled' in element) element.disabled = has('disabled');
    // The dialog walks the tab stops itself.
    if (takesFocus) element.tabIndex = has('tabstop') ? 0 : -1;
    const record = {
      kind: kind,
      element: element,
      outer: outer,
      tabStop: has('tabstop'),
      id: id,
      groupFirst: groupFirst,
      groupEnd: groupEnd,
      takesFocus: takesFocus,
      auto: has('auto'),
      dialog: dialog,
    };
    const handle = NumerelloDom.add(record);
    if (NumerelloDom.isButton(record)) {
      element.addEventListener('click', function (event) {
        if (NumerelloDom.is(record, 'radio') && !record.auto) {
          event.preventDefault(); // a plain radio button is checked by the program
        }
        dialog.command(id, 0, handle);
      });
    }
    dialog.client.appendChild(outer);
    dialog.controls.push(record);
    if (NumerelloDom.is(record, 'group') || NumerelloDom.is(record, 'static'))
      NumerelloAccess.describeWith(dialog, NumerelloDom.words(record), handle);
    return handle;
  },

  numerello_dom_destroy__deps: ['$NumerelloDom'],
  numerello_dom_destroy: function (handle) {
    const dialog = NumerelloDom.find(handle);
    if (dialog === null) return;
    dialog.around.remove();
    dialog.ended = true;
    if (dialog.onResize) window.removeEventListener('resize', dialog.onResize);
  },
});
