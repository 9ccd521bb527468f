// SPDX-License-Identifier: MIT
// The edit boxes' input rules, as the desktop's: at most 32,767 characters, and text pasted or
// dropped keeps its first line only, never half a character (a cut at the limit between the two
// halves of a character outside the Basic Multilingual Plane, an emoji, drops the first half too).

mergeInto(LibraryManager.library, {
  $NumerelloEdit: {
    kMaxLength: 32767,
    // The first line of text, within room units and never ending in half a character.
    firstLine: function (text, room) {
      const end = text.search(/[\r\n]/);
      let line = (end < 0 ? text : text.slice(0, end)).slice(0, Math.max(0, room));
      if (/[\uD800-\uDBFF]$/.test(line)) line = line.slice(0, -1);
      return line;
    },
    applyRules: function (element) {
      element.maxLength = NumerelloEdit.kMaxLength;
      element.addEventListener('paste', function (event) {
        const data = event.clipboardData;
        if (!data || element.readOnly) return;
        event.preventDefault();
        const start = element.selectionStart,
          stop = element.selectionEnd;
        const room = NumerelloEdit.kMaxLength - (element.value.length - (stop - start));
        element.setRangeText(
          NumerelloEdit.firstLine(data.getData('text/plain'), room),
          start,
          stop,
          'end',
        );
        element.dispatchEvent(
          new InputEvent('input', {bubbles: true, inputType: 'insertFromPaste'}),
        );
      });
      // A drop: the browser puts the text where it was dropped (joining its lines with spaces,
      // or cutting it at the limit), and the inserted part is then replaced by the first line of
      // what was dropped. Where it went is what differs between the text before and after.
      // (Text dragged within the box itself is the box's own line, moved: left to the browser.)
      let dropped = null;
      let draggedFromHere = false;
      element.addEventListener('dragstart', function () {
        draggedFromHere = true;
      });
      element.addEventListener('dragend', function () {
        draggedFromHere = false;
      });
      element.addEventListener('drop', function (event) {
        const data = event.dataTransfer;
        dropped =
          data && !element.readOnly && !draggedFromHere
            ? {text: data.getData('text/plain'), before: element.value}
            : null;
      });
      element.addEventListener('input', function (event) {
        if (event.inputType !== 'insertFromDrop' || dropped === null) return;
        const before = dropped.before,
          after = element.value,
          text = dropped.text;
        dropped = null;
        let prefix = 0;
        while (prefix < before.length && prefix < after.length && before[prefix] === after[prefix])
          ++prefix;
        let suffix = 0;
        while (
          suffix < before.length - prefix &&
          suffix < after.length - prefix &&
          before[before.length - 1 - suffix] === after[after.length - 1 - suffix]
        )
          ++suffix;
        const room = NumerelloEdit.kMaxLength - (after.length - (after.length - suffix - prefix));
        element.setRangeText(
          NumerelloEdit.firstLine(text, room),
          prefix,
          after.length - suffix,
          'end',
        );
      });
    },
  },
});
