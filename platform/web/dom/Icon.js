// SPDX-License-Identifier: MIT
// The page's icon (its favicon), drawn from the program's icon image.

mergeInto(LibraryManager.library, {
  // From 0xAARRGGBB pixels.
  numerello_dom_set_icon: function(pixels, width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    var image = context.createImageData(width, height);
    for (var i = 0; i < width * height; ++i) {
      var argb = HEAPU32[(pixels >> 2) + i];
      image.data[4 * i] = (argb >>> 16) & 0xFF;
      image.data[4 * i + 1] = (argb >>> 8) & 0xFF;
      image.data[4 * i + 2] = argb & 0xFF;
      image.data[4 * i + 3] = (argb >>> 24) & 0xFF;
    }
    context.putImageData(image, 0, 0);
    var link = document.querySelector('link[rel="icon"]');
    if (link === null) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.appendChild(link);
    }
    link.type = 'image/png';
    link.href = canvas.toDataURL('image/png');
  },
});
