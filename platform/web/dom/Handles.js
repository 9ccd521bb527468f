// SPDX-License-Identifier: MIT
// The web backend's half in the page, first part: the handle table (every window and control is
// a small integer) and the helpers the other parts share: UTF-16 text from the program's memory,
// and the element that holds the dialogs.

mergeInto(LibraryManager.library, {
  $NumerelloDom__postset: 'NumerelloDom.init();',
  $NumerelloDom: {
    windows: null,
    init: function() {
      NumerelloDom.windows = [null];
    },
    add: function(record) {
      NumerelloDom.windows.push(record);
      return NumerelloDom.windows.length - 1;
    },
    get: function(handle) {
      return NumerelloDom.windows[handle] || null;
    },
    text: function(pointer, length) {
      var text = '';
      for (var i = 0; i < length; ++i)
        text += String.fromCharCode(HEAPU16[(pointer >> 1) + i]);
      return text;
    },
    // The container of the dialogs, which the page gives (or the body).
    host: function() {
      return document.getElementById(Module['dialogHost'] || 'numerello') || document.body;
    },
    // Whether a control's kind is one of the buttons (push, radio, check), which the arrow keys
    // and clicks concern.
    isButton: function(record) {
      return record.kind === 'push' || record.kind === 'radio' || record.kind === 'check';
    },
    // The element that holds a control's words: the span beside a radio button's or check
    // box's circle and in a group box's frame, or the element itself.
    words: function(record) {
      return record.kind === 'radio' || record.kind === 'check' || record.kind === 'group'
                 ? record.outer.querySelector('span')
                 : record.element;
    },
  },

  numerello_dom_available: function() {
    return typeof document === 'object' && document !== null ? 1 : 0;
  },

  numerello_dom_set_language__deps: ['$NumerelloDom'],
  numerello_dom_set_language: function(language) {
    document.documentElement.lang = UTF8ToString(language);
  },
});
