// SPDX-License-Identifier: MIT
// Starts Numerello in the page: the program (its .wasm) and the dialog's font, which the page's
// first script has begun to fetch and compile, are instantiated and loaded here, and the program
// runs once both are there, with "Caricamento…" shown until the dialog is up. When the program
// ends the page says so and offers a new start, which begins from the beginning (a new instance
// of the same compiled module). Opened as a file, the page says how to serve it instead; once
// served, a service worker keeps the site for offline use.
(function () {
  'use strict';
  var closed = document.getElementById('numerello-closed');
  var restart = document.getElementById('numerello-restart');
  var messages = document.getElementById('numerello-messages');
  var loading = document.getElementById('numerello-loading');

  function say(line) {
    messages.textContent += (messages.textContent ? '\n' : '') + line;
  }

  var early = window.numerelloEarly || null;

  // The font from its bytes: a face made from data is ready at once, without waiting for the
  // page's next layout as a face loaded from a URL does.
  var fontLoaded = early && early.font.then(function (fetched) {
    if (fetched.error)
      throw fetched.error;
    var font = new FontFace('DejaVu Sans', fetched.value);
    document.fonts.add(font);
    return font.loaded;
  }).then(null, function () {
    say('numerello: il carattere DejaVu Sans non si è potuto caricare; il dialogo usa un altro carattere');
  });

  // The instance of the program compiled early. A server that sends the .wasm without its type
  // makes the early compilation fail: the bytes are compiled here instead, and only the console
  // hears of it.
  function instantiate(imports, done) {
    early.program.then(function (compiled) {
      if (compiled.value)
        return WebAssembly.instantiate(compiled.value, imports).then(function (instance) {
          return {instance: instance, module: compiled.value};
        });
      console.warn('numerello: the program compiled from its bytes (' + compiled.error + ')');
      return fetch('numerello.wasm', {credentials: 'same-origin'}).then(function (response) {
        if (!response.ok)
          throw new Error('HTTP ' + response.status + ' for numerello.wasm');
        return response.arrayBuffer();
      }).then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      });
    }).then(function (result) {
      early.program = Promise.resolve({value: result.module}); // for the next start
      done(result.instance, result.module);
    }, function (error) {
      loading.hidden = true;
      say('numerello: il programma non si è potuto avviare (' + error + ')');
    });
    return {}; // the exports arrive through done
  }

  function start() {
    closed.hidden = true;
    messages.textContent = '';
    if (early === null) {
      loading.hidden = true;
      say('numerello: il programma non si è potuto avviare (il primo script della pagina non è stato eseguito)');
      return;
    }
    window.numerelloStarted = performance.now();
    createNumerello({
      dialogHost: 'numerello',
      instantiateWasm: instantiate,
      // The dialog measures its font: the program runs once the font is loaded (or given up).
      preRun: [function (module) {
        module.addRunDependency('font');
        fontLoaded.then(function () { module.removeRunDependency('font'); });
      }],
      printErr: function (line) {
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
