// SPDX-License-Identifier: MIT
// The page's first script, inline in its head: the program's download and compilation and the
// font's download (where the system has no DejaVu Sans) begin before the rest of the page and
// its loader are read; the starter at the loader's end takes them from numerelloEarly. Each is a promise of {value} or {error}, even
// where the browser throws at once (no WebAssembly): a failure is the starter's to tell, never an
// unhandled rejection. Opened as a file, the page fetches nothing.
(function () {
  'use strict';
  if (location.protocol === 'file:') return;
  function settled(work) {
    return new Promise(function (resolve) {
      resolve(work());
    }).then(
      function (value) {
        return {value: value};
      },
      function (error) {
        return {error: error};
      },
    );
  }
  // The program's and the font's names carry their contents' hash (put here by the build).
  const program = '@PROGRAM_FILE@';
  const fontFile = '@FONT_FILE@';
  window.numerelloEarly = {
    programFile: program,
    // Compiled while it downloads. A host that sends the .wasm without its type (as
    // application/octet-stream) makes the streaming compilation refuse it: the same download's
    // bytes are compiled then, never a second download.
    // Its bytes are kept too, for the service worker (which then never downloads it again).
    programBytes: null,
    program: settled(function () {
      return fetch(program, {credentials: 'same-origin'}).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + program);
        const bytes = response.clone().arrayBuffer();
        bytes.catch(function () {}); // a failed download is the compilation's to tell
        window.numerelloEarly.programBytes = bytes;
        return new Promise(function (resolve) {
          resolve(WebAssembly.compileStreaming(response));
        }).then(null, function (error) {
          console.warn('numerello: the program compiled from its bytes (' + error + ')');
          return bytes.then(function (buffer) {
            return WebAssembly.compile(buffer);
          });
        });
      });
    }),
    // The system's own DejaVu Sans where it has one (the face is the same: no download); the
    // site's copy where not: {face} or {bytes}.
    fontFile: fontFile,
    font: settled(function () {
      const installed = new FontFace('DejaVu Sans', "local('DejaVu Sans'), local('DejaVuSans')");
      return installed.load().then(
        function (face) {
          return {face: face};
        },
        function () {
          return fetch(fontFile)
            .then(function (response) {
              if (!response.ok) throw new Error('HTTP ' + response.status);
              return response.arrayBuffer();
            })
            .then(function (bytes) {
              return {bytes: bytes};
            });
        },
      );
    }),
  };
})();
