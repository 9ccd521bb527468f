// SPDX-License-Identifier: MIT
// The page's icon (its favicon), drawn from the program's icon image.

mergeInto(LibraryManager.library, {
  // From 0xAARRGGBB pixels. The page already names the same icon, so the drawing (a PNG
  // encoding) waits until the browser is idle, off the path to the dialog.
  numerello_dom_set_icon__deps: ['$NumerelloIcon'],
  numerello_dom_set_icon: function (pixels, width, height) {
    const argb = HEAPU32.slice(pixels >> 2, (pixels >> 2) + width * height);
    const later =
      window.requestIdleCallback ||
      function (work) {
        setTimeout(work, 0);
      };
    later(function () {
      NumerelloIcon.draw(argb, width, height);
    });
  },
  $NumerelloIcon: {
    draw: function (argb, width, height) {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d');
      const image = context.createImageData(width, height);
      for (let i = 0; i < width * height; ++i) {
        image.data[4 * i] = (argb[i] >>> 16) & 0xff;
        image.data[4 * i + 1] = (argb[i] >>> 8) & 0xff;
        image.data[4 * i + 2] = argb[i] & 0xff;
        image.data[4 * i + 3] = (argb[i] >>> 24) & 0xff;
      }
      context.putImageData(image, 0, 0);
      let link = document.querySelector('link[rel="icon"]');
      if (link === null) {
        link = document.createElement('link');
        link.rel = 'icon';
        document.head.appendChild(link);
      }
      link.type = 'image/png';
      link.href = canvas.toDataURL('image/png');
    },
  },
});
