// SPDX-License-Identifier: MIT
// The web backend's half in the page, first part: the handle table (every window and control is
// a small integer) and the helpers the other parts share: UTF-16 text from the program's memory,
// and the element that holds the dialogs.

mergeInto(LibraryManager.library, {
  $NumerelloDom__postset: 'NumerelloDom.init();',
  $NumerelloDom: {
    // The words the C++ half (WebBackend.cpp) hands over: the kinds of window it makes, and the
    // words of a control's style. Every word the page reads or is given is one of these, else it
    // throws: a word misspelt on either side fails loudly instead of reading as false.
    kKinds: ['dialog', 'edit', 'static', 'push', 'radio', 'check', 'group'],
    kStyleWords: [
      'visible',
      'disabled',
      'tabstop',
      'readonly',
      'border',
      'center',
      'right',
      'auto',
      'lefttext',
    ],
    windows: null,
    init: function () {
      NumerelloDom.windows = [null];
    },
    add: function (record) {
      NumerelloDom.known(NumerelloDom.kKinds, record.kind, 'kind');
      NumerelloDom.windows.push(record);
      return NumerelloDom.windows.length - 1;
    },
    // The window of a handle the program holds; a handle the page never gave throws.
    get: function (handle) {
      const record = NumerelloDom.find(handle);
      if (record === null) throw new Error('numerello: the null handle where a window is needed');
      return record;
    },
    // The same, but null for the null handle (0), which stands for no window.
    find: function (handle) {
      if (handle === 0) return null;
      const record = NumerelloDom.windows[handle];
      if (!record) throw new Error('numerello: no window has the handle ' + handle);
      return record;
    },
    // word itself, when it is one of the list; else it throws, naming what the word was for.
    known: function (list, word, what) {
      if (list.indexOf(word) < 0)
        throw new Error('numerello: "' + word + '" is no ' + what + ' the page knows');
      return word;
    },
    // Whether the window is of the kind.
    is: function (record, kind) {
      return record.kind === NumerelloDom.known(NumerelloDom.kKinds, kind, 'kind');
    },
    text: function (pointer, length) {
      let text = '';
      for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU16[(pointer >> 1) + i]);
      return text;
    },
    // The container of the dialogs, which the page gives (or the body).
    host: function () {
      return document.getElementById(Module['dialogHost'] || 'numerello') || document.body;
    },
    // Whether a control's kind is one of the buttons (push, radio, check), which the arrow keys
    // and clicks concern.
    isButton: function (record) {
      return (
        NumerelloDom.is(record, 'push') ||
        NumerelloDom.is(record, 'radio') ||
        NumerelloDom.is(record, 'check')
      );
    },
    // A window's text: a dialog's caption, an edit box's value, or a control's words.
    textOf: function (record) {
      return NumerelloDom.is(record, 'dialog')
        ? record.caption.textContent
        : NumerelloDom.is(record, 'edit')
          ? record.element.value
          : NumerelloDom.words(record).textContent;
    },
    // The element that holds a control's words: the span beside a radio button's or check
    // box's circle and in a group box's frame, or the element itself.
    words: function (record) {
      return NumerelloDom.is(record, 'radio') ||
        NumerelloDom.is(record, 'check') ||
        NumerelloDom.is(record, 'group')
        ? record.outer.querySelector('span')
        : record.element;
    },
  },

  numerello_dom_available: function () {
    return typeof document === 'object' && document !== null ? 1 : 0;
  },

  numerello_dom_set_language__deps: ['$NumerelloDom'],
  numerello_dom_set_language: function (language) {
    document.documentElement.lang = UTF8ToString(language);
  },
});
