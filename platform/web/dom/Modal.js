// SPDX-License-Identifier: MIT
// The dialog's modal run in the page: the program is suspended (Asyncify) from the moment the
// dialog is shown until the command that ends it has returned.

mergeInto(LibraryManager.library, {
  numerello_dom_run_modal__deps: ['$NumerelloDom', '$NumerelloAccess'],
  numerello_dom_run_modal: function (handle) {
    const dialog = NumerelloDom.get(handle);
    return Asyncify.handleSleep(function (wakeUp) {
      dialog.frame.hidden = false;
      // The focus goes in once the page has loaded and two frames later: a screen reader then
      // has the page's end of loading before the dialog's focus (Chromium sends both at once
      // otherwise, and Orca says "Loading" after the dialog).
      const focus = dialog.pendingFocus;
      function takeFocus() {
        if (dialog.ended) return;
        if (focus !== null && document.activeElement === document.body) {
          NumerelloAccess.describeOpening(dialog, focus.element);
          focus.element.focus();
        }
      }
      function inTwoFrames() {
        requestAnimationFrame(function () {
          requestAnimationFrame(takeFocus);
        });
      }
      if (document.readyState === 'complete') inTwoFrames();
      else window.addEventListener('load', inTwoFrames, {once: true});
      dialog.frame.dispatchEvent(new CustomEvent('numerello-shown', {bubbles: true}));
      dialog.wake = wakeUp;
    });
  },

  numerello_dom_end_modal__deps: ['$NumerelloDom'],
  numerello_dom_end_modal: function (handle, result) {
    const dialog = NumerelloDom.get(handle);
    dialog.ended = true;
    const wake = dialog.wake;
    dialog.wake = null;
    if (wake !== null) {
      dialog.frame.hidden = true;
      // The program is woken once the command that ended the dialog has returned. It may run
      // to its end from there: the exit that ends it arrives here, as it should.
      queueMicrotask(function () {
        try {
          wake(result);
        } catch (e) {
          if (!(e instanceof ExitStatus)) throw e;
        }
      });
    }
  },
});
