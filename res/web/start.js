// SPDX-License-Identifier: MIT
// Starts Numerello in the page: the program (its .wasm, preloaded by the page) is fetched and
// compiled while the dialog's font loads, and runs once both are there, with "Caricamento…"
// shown until the dialog is up. When the program ends the page says so and offers a new start,
// which begins from the beginning (a new instance of the module). Opened as a file, the page
// says how to serve it instead; once served, a service worker keeps the site for offline use.
(function () {
  'use strict';
  var closed = document.getElementById('numerello-closed');
  var restart = document.getElementById('numerello-restart');
  var messages = document.getElementById('numerello-messages');
  var loading = document.getElementById('numerello-loading');

  function say(line) {
    messages.textContent += (messages.textContent ? '\n' : '') + line;
  }

  // What the loader says when a server sends the .wasm without its type: it compiles the bytes
  // another way and goes on, so this is for the console, not for the user.
  function isLoaderNotice(line) {
    return /^wasm streaming compile failed|^falling back to ArrayBuffer instantiation/.test(line);
  }

  var font = new FontFace('DejaVu Sans', 'url(DejaVuSans.woff2) format("woff2")');
  document.fonts.add(font);
  var fontLoaded = font.load().then(null, function () {
    say('numerello: il carattere DejaVu Sans non si è potuto caricare; il dialogo usa un altro carattere');
  });

  function start() {
    closed.hidden = true;
    messages.textContent = '';
    window.numerelloStarted = performance.now();
    createNumerello({
      dialogHost: 'numerello',
      // The dialog measures its font: the program runs once the font is loaded (or given up).
      preRun: [function (module) {
        module.addRunDependency('font');
        fontLoaded.then(function () { module.removeRunDependency('font'); });
      }],
      printErr: function (line) {
        if (isLoaderNotice(line)) {
          console.warn(line);
          return;
        }
        console.error(line);
        say(line);
      },
      onExit: function () {
        document.title = 'Numerello';
        closed.hidden = false;
        restart.focus();
      },
    }).catch(function (error) {
      loading.hidden = true;
      say('numerello: il programma non si è potuto avviare (' + error + ')');
    });
  }

  // Shown once, when the dialog first appears: the time from the page's start to the dialog.
  document.addEventListener('numerello-shown', function () {
    loading.hidden = true;
    if (window.numerelloShownAfter === undefined)
      window.numerelloShownAfter = performance.now();
  });
  restart.addEventListener('click', start);

  if (location.protocol === 'file:') {
    // A browser fetches nothing for a page opened as a file: the program cannot load.
    loading.hidden = true;
    say('Numerello va aperto da un server web, non come file. Nella cartella del sito date ' +
        '"python3 -m http.server 8000" e aprite http://localhost:8000/ nel browser.');
    return;
  }
  start();
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('numerello: no offline copy of the site (' + error + ')');
    });
  }
})();
