// SPDX-License-Identifier: MIT
// The dialog's size in the page: the whole dialog (its base units) scales with the window, so that
// its text is at least 16 CSS px (1.5 times the desktop's 96 dpi) and it fills as much of a small
// screen as it can without running off it; every line of text (eight vertical dialog units) is
// at least 24 CSS px tall, the smallest target WCAG 2.2 allows, so radio rows never crowd. A
// window narrower than the dialog at 16 px (a 320 px phone, a page zoomed to 400 %) gets smaller
// text, down to 12 px, so that nothing scrolls sideways (WCAG 1.4.10); a window too short
// scrolls down: nothing is cut off. When the window's size changes the program lays the dialog
// out again.

mergeInto(LibraryManager.library, {
  $NumerelloLayout__deps: ['$NumerelloDom'],
  $NumerelloLayout: {
    kMinScale: 1.5,
    kMaxScale: 2,
    kLegible: 12, // CSS px: the smallest text, where the window is too narrow for 16 px
    kMinLine: 24,
    kMargin: 16, // CSS px around the dialog
    kChrome: 32, // the caption bar and the frame's border, at scale 1.5, roughly
    // A quarter of the average width of the 52 letters, rounded, and the line height (ascent
    // plus descent, each rounded up), of the face at the given pixel size.
    measure: function (face, pixels) {
      const canvas =
        NumerelloLayout.canvas || (NumerelloLayout.canvas = document.createElement('canvas'));
      const context = canvas.getContext('2d');
      context.font = pixels + 'px "' + face + '", sans-serif';
      const metrics = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
      const alphabet = Math.round(metrics.width);
      return {
        baseX: Math.floor((Math.floor(alphabet / 26) + 1) / 2),
        baseY: Math.ceil(metrics.fontBoundingBoxAscent) + Math.ceil(metrics.fontBoundingBoxDescent),
      };
    },
    // The room the page has: the layout viewport, as its root element measures it. Not
    // window.innerWidth, which on a phone grows with content wider than the screen (a dialog laid
    // out for a wider window, before the turn to portrait), so that a dialog measured by it
    // would keep overflowing the screen it is shown on.
    room: function () {
      const root = document.documentElement;
      return {width: root.clientWidth, height: root.clientHeight};
    },
    choose: function (face, pointSize, width, height) {
      const natural = (pointSize * 96) / 72;
      const units = NumerelloLayout.measure(face, natural);
      const naturalWidth = (width * units.baseX) / 4,
        naturalHeight = (height * units.baseY) / 8;
      const viewport = NumerelloLayout.room();
      const room = viewport.width - NumerelloLayout.kMargin;
      const widthFit = room / naturalWidth;
      const fit = Math.min(
        widthFit,
        (viewport.height - NumerelloLayout.kMargin - NumerelloLayout.kChrome) / naturalHeight,
      );
      let scale = Math.min(NumerelloLayout.kMaxScale, Math.max(NumerelloLayout.kMinScale, fit));
      const smallest = NumerelloLayout.kLegible / natural;
      if (widthFit < scale)
        // narrower than the dialog at 16 px: smaller, while legible
        scale = Math.max(smallest, widthFit);
      let pixels = natural * scale;
      let scaled = NumerelloLayout.measure(face, pixels);
      // Wider than the window at this scale (the letters' widths round up): one step smaller,
      // while the text stays legible.
      while ((width * scaled.baseX) / 4 > room && pixels - 0.5 >= natural * smallest) {
        pixels -= 0.5;
        scaled = NumerelloLayout.measure(face, pixels);
      }
      return {
        face: face,
        pixels: pixels,
        natural: units,
        baseX: scaled.baseX,
        baseY: Math.max(scaled.baseY, NumerelloLayout.kMinLine),
      };
    },
    // The dialog's client size and font, from its last choice (record.layout).
    apply: function (record, width, height) {
      const last = record.layout;
      record.client.style.width = width + 'px';
      record.client.style.height = height + 'px';
      record.frame.style.fontSize = last.pixels + 'px';
      record.client.style.fontFamily = '"' + last.face + '", sans-serif';
      record.frame.dataset.baseUnits = last.baseX + 'x' + last.baseY;
      record.frame.dataset.naturalUnits = last.natural.baseX + 'x' + last.natural.baseY;
      if (!record.onResize) {
        // Removed again when the dialog is destroyed (numerello_dom_destroy).
        let pending = false;
        record.onResize = function () {
          if (pending || record.ended) return;
          pending = true;
          requestAnimationFrame(function () {
            pending = false;
            if (!record.ended) Module['_numerello_web_relayout'](record.handle);
          });
        };
        window.addEventListener('resize', record.onResize);
      }
    },
  },
});
