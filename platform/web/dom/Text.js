// SPDX-License-Identifier: MIT
// The windows' texts, check marks and focus in the page, read and written by the program.

mergeInto(LibraryManager.library, {
  numerello_dom_text_length__deps: ['$NumerelloDom'],
  numerello_dom_text_length: function (handle) {
    return NumerelloDom.textOf(NumerelloDom.get(handle)).length;
  },

  // Copies at most length units of the window's text (numerello_dom_text_length measures it).
  numerello_dom_copy_text__deps: ['$NumerelloDom'],
  numerello_dom_copy_text: function (handle, pointer, length) {
    const text = NumerelloDom.textOf(NumerelloDom.get(handle));
    for (let i = 0; i < length && i < text.length; ++i)
      HEAPU16[(pointer >> 1) + i] = text.charCodeAt(i);
  },

  numerello_dom_set_text__deps: ['$NumerelloDom', '$NumerelloAccess'],
  numerello_dom_set_text: function (handle, pointer, length) {
    const record = NumerelloDom.get(handle);
    const text = NumerelloDom.text(pointer, length);
    if (NumerelloDom.is(record, 'dialog')) {
      record.caption.textContent = text;
      document.title = text;
    } else if (NumerelloDom.is(record, 'edit')) {
      record.element.value = text;
      record.element.setSelectionRange(0, 0); // the start of the text in view
      // A dialog not yet shown has no layout: its edits are first drawn from their starts, and
      // asking for a scroll would lay the page out for nothing.
      if (!record.dialog.frame.hidden) record.element.scrollLeft = 0;
      if (record.element.readOnly && text !== '') NumerelloAccess.announce(record, text);
    } else {
      NumerelloDom.words(record).textContent = text;
    }
  },

  numerello_dom_is_checked__deps: ['$NumerelloDom'],
  numerello_dom_is_checked: function (handle) {
    const record = NumerelloDom.find(handle);
    return record !== null && record.element.checked ? 1 : 0;
  },

  numerello_dom_set_checked__deps: ['$NumerelloDom'],
  numerello_dom_set_checked: function (handle, checked) {
    const record = NumerelloDom.find(handle);
    if (record !== null && 'checked' in record.element) record.element.checked = checked !== 0;
  },

  numerello_dom_set_focus__deps: ['$NumerelloDom'],
  numerello_dom_set_focus: function (handle) {
    const record = NumerelloDom.find(handle);
    if (record === null || NumerelloDom.is(record, 'dialog')) return;
    record.dialog.pendingFocus = record;
    // A dialog not yet shown takes the focus when it is shown (numerello_dom_run_modal); asking
    // now would only lay the page out.
    if (!record.dialog.frame.hidden) record.element.focus();
  },
});
