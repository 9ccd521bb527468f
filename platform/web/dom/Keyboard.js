// SPDX-License-Identifier: MIT
// The dialog's keyboard in the page: tab stops and radio groups walked in template order, Enter
// (the focused push button, or OK) and Escape (cancel); edits keep their arrow keys.

mergeInto(LibraryManager.library, {
  $NumerelloKeys__deps: ['$NumerelloDom'],
  $NumerelloKeys: {
    focusable: function (control) {
      return !control.element.disabled && !control.outer.hidden && control.takesFocus;
    },
    // The control as the keyboard enters it: an edit box's text is selected.
    enter: function (control) {
      control.element.focus();
      if (NumerelloDom.is(control, 'edit')) control.element.select();
    },
    moveTab: function (dialog, forward) {
      const controls = dialog.controls;
      const count = controls.length;
      const current = controls.findIndex(function (c) {
        return c.element === document.activeElement;
      });
      for (let step = 1; step <= count; ++step) {
        const start = current < 0 ? (forward ? -1 : count) : current;
        const i = (((start + (forward ? step : -step)) % count) + count) % count;
        if (controls[i].tabStop && NumerelloKeys.focusable(controls[i])) {
          NumerelloKeys.enter(controls[i]);
          return;
        }
      }
    },
    moveInGroup: function (dialog, index, forward) {
      const controls = dialog.controls;
      const first = controls[index].groupFirst;
      const end = controls[index].groupEnd;
      const size = end - first;
      for (let step = 1; step < size; ++step) {
        const offset = forward ? step : size - step;
        const target = controls[first + ((index - first + offset) % size)];
        if (!NumerelloKeys.focusable(target)) continue; // the group box and the statics take no focus
        NumerelloKeys.enter(target);
        // Landing on an auto radio button checks it, as a click would.
        if (NumerelloDom.is(target, 'radio') && target.auto && !target.element.checked)
          target.element.click();
        return;
      }
    },
    keyDown: function (dialog, event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const index = dialog.controls.findIndex(function (c) {
        return c.element === event.target;
      });
      const control = index < 0 ? null : dialog.controls[index];
      switch (event.key) {
        case 'Tab':
          NumerelloKeys.moveTab(dialog, !event.shiftKey);
          break;
        case 'Enter':
          if (control !== null && NumerelloDom.is(control, 'push')) control.element.click();
          else dialog.command(dialog.okCommand, 0, 0);
          break;
        case 'Escape':
          dialog.command(dialog.cancelCommand, 0, 0);
          break;
        case 'ArrowUp':
        case 'ArrowLeft':
        case 'ArrowDown':
        case 'ArrowRight':
          if (control === null || !NumerelloDom.isButton(control)) return; // edits move their cursor
          NumerelloKeys.moveInGroup(
            dialog,
            index,
            event.key === 'ArrowDown' || event.key === 'ArrowRight',
          );
          break;
        default:
          return;
      }
      event.preventDefault();
      event.stopPropagation();
    },
  },
});
