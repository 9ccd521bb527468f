// SPDX-License-Identifier: MIT
// The edit boxes' input rules, as the desktop's: at most 32,767 characters, and a paste keeps its
// first line only.

mergeInto(LibraryManager.library, {
  $NumerelloEdit: {
    kMaxLength: 32767,
    applyRules: function(element) {
      element.maxLength = NumerelloEdit.kMaxLength;
      element.addEventListener('paste', function(event) {
        var data = event.clipboardData;
        if (!data || element.readOnly)
          return;
        var text = data.getData('text/plain');
        var end = text.search(/[\r\n]/);
        if (end < 0)
          return; // one line: the browser pastes it, within the length limit
        event.preventDefault();
        var start = element.selectionStart, stop = element.selectionEnd;
        var room = NumerelloEdit.kMaxLength - (element.value.length - (stop - start));
        var line = text.slice(0, end).slice(0, Math.max(0, room));
        element.setRangeText(line, start, stop, 'end');
        element.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertFromPaste'}));
      });
    },
  },
});
