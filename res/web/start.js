// SPDX-License-Identifier: MIT
// Starts Numerello in the page: the program (its .wasm) and the dialog's font, which the page's
// first script has begun to fetch and compile, are instantiated and loaded here, and the program
// runs once both are there, with "Caricamento…" shown until the dialog is up. When the program
// ends the page says so and offers a new start, which begins from the beginning (a new instance
// of the same compiled module). Opened as a file, the page says how to serve it instead; once
// served, a service worker keeps the site for offline use.
(function () {
  'use strict';
  const closed = document.getElementById('numerello-closed');
  const closedLine = document.getElementById('numerello-closed-line');
  const closedText = closedLine.textContent;
  const restart = document.getElementById('numerello-restart');
  const messages = document.getElementById('numerello-messages');
  const loading = document.getElementById('numerello-loading');
  const retry = document.getElementById('numerello-retry');
  const closedNumeral = document.getElementById('numerello-closed-numeral');
  const restartWith = document.getElementById('numerello-restart-with');
  let shownOnce = false;
  const stuck = document.getElementById('numerello-stuck'); // its line for scripts that never run
  if (stuck) stuck.remove();
  // The numeral last typed: Enter ends the dialog (its OK), and on a phone that is the keyboard's
  // action key, which people press to put the keyboard away. The closed page shows the numeral
  // and offers a new start with it, so that nothing typed is lost without a word.
  let lastNumeral = '';
  let numeralToRestore = '';
  function numeralBox() {
    return document.querySelector('#numerello input[type=text]:not([readonly])');
  }
  document.addEventListener('input', function (event) {
    if (event.target === numeralBox()) lastNumeral = event.target.value;
  });

  // The explanation panel ("Perché?"): the dialog's requests of this start, as its fields held
  // them when "Converti" was pressed (the numeral and the indices of the checked radio buttons
  // in each group, -1 for none), which the panel replays on its own module. The panel's script
  // (with its style and module) and program are fetched when its button or Alt+P first asks for
  // it; from then on the panel opens, closes and draws itself (panel/Panel.js).
  const whyOpen = document.getElementById('numerello-why-open');
  const why = document.getElementById('numerello-why');
  const panelFile = '@PANEL_FILE@';
  let requests = [];
  let panel = null; // the promise of the panel, once asked for
  let view = null;
  function checkedIndex(group) {
    const buttons = Array.from(
      document.querySelectorAll(
        '#numerello [role=radiogroup][aria-label="' + group + '"] input[type=radio]',
      ),
    );
    return buttons.findIndex(function (button) {
      return button.checked;
    });
  }
  // Seen before the dialog's own handler (a capture on the document): the fields as the command
  // finds them. The push button is known by its label, the system's own "Converti"; Enter and
  // Space on it click it too.
  document.addEventListener(
    'click',
    function (event) {
      const button = event.target.closest && event.target.closest('#numerello button');
      if (!button || button.textContent !== 'Converti' || button.disabled) return;
      const box = numeralBox();
      const request = {
        numeral: box ? box.value : '',
        from: checkedIndex('Base di partenza'),
        to: checkedIndex('Base di arrivo'),
      };
      if (view) {
        view.add(request);
        return;
      }
      // Kept until the panel is loaded. The same request again leaves the fields as the first
      // left them, so it is kept once: "Converti" pressed over and over keeps one numeral.
      const last = requests[requests.length - 1];
      if (
        !last ||
        last.numeral !== request.numeral ||
        last.from !== request.from ||
        last.to !== request.to
      )
        requests.push(request);
    },
    true,
  );
  function askPanel(byKey) {
    const focused = document.activeElement;
    if (!panel) {
      why.hidden = false;
      why.lastElementChild.textContent = 'Caricamento della spiegazione…';
      panel = new Promise(function (resolve, reject) {
        const script = document.createElement('script');
        script.src = panelFile;
        script.onload = function () {
          resolve(
            window.NumerelloPanel.create({
              section: why,
              button: whyOpen,
              programFile: '@PANEL_PROGRAM_FILE@',
            }),
          );
        };
        script.onerror = function () {
          reject(new Error('non si è potuto scaricare ' + panelFile));
        };
        document.head.appendChild(script);
      });
      panel.then(
        function (made) {
          made.replay(requests);
          requests = []; // the panel has them now
          view = made;
          keepPanelOffline();
        },
        function (error) {
          panel = null; // asked for again next time
          why.hidden = true;
          say('numerello: la spiegazione non si è potuta caricare (' + error.message + ')');
        },
      );
    }
    panel.then(
      function (made) {
        made.ask(byKey, focused);
      },
      function () {},
    );
  }
  whyOpen.addEventListener('click', function () {
    askPanel(false);
  });
  document.addEventListener(
    'keydown',
    function (event) {
      if (!event.altKey || event.ctrlKey || event.metaKey || event.code !== 'KeyP') return;
      if (whyOpen.hidden) return;
      event.preventDefault();
      askPanel(true);
    },
    true,
  );

  function say(line) {
    messages.textContent += (messages.textContent ? '\n' : '') + line;
  }

  // A start that cannot go on: the reason, in Italian around the browser's own words, and a
  // button that loads the page again. Never "Caricamento…" for ever.
  function stopped(line) {
    loading.hidden = true;
    say(line);
    retry.hidden = false;
  }
  function failed(reason) {
    // A host's content security policy without 'wasm-unsafe-eval' refuses every compilation.
    if (/wasm-(unsafe-)?eval|Content Security Policy|\bCSP\b/i.test(String(reason))) {
      stopped(
        'numerello: il server del sito vieta WebAssembly con una sua ' +
          "Content-Security-Policy (senza 'wasm-unsafe-eval'): il programma non si può " +
          'avviare (' +
          reason +
          ')',
      );
      return;
    }
    stopped('numerello: il programma non si è potuto avviare (' + reason + ')');
  }
  retry.addEventListener('click', function () {
    location.reload();
  });
  // Anything that goes wrong before the dialog is up (an exception, a trap in the program, a
  // rejected promise) ends the start that way.
  function crashed(what) {
    if (!shownOnce && retry.hidden)
      stopped("numerello: il programma si è fermato durante l'avvio (" + what + ')');
  }
  window.addEventListener('error', function (event) {
    crashed(event.error || event.message);
  });
  window.addEventListener('unhandledrejection', function (event) {
    crashed(event.reason);
  });

  const early = window.numerelloEarly || null;

  // The font: the system's own face needs nothing more; the site's copy is made a face from its
  // bytes (ready at once, without waiting for the page's next layout as a face loaded from a URL
  // does), and handed to the service worker once it runs (see keepOffline), as the program is,
  // so that an offline visit has it too.
  let downloadedFont = null;
  const fontLoaded =
    early &&
    early.font
      .then(function (fetched) {
        if (fetched.error) throw fetched.error;
        if (fetched.value.bytes) downloadedFont = fetched.value.bytes.slice(0);
        const font = fetched.value.face || new FontFace('DejaVu Sans', fetched.value.bytes);
        document.fonts.add(font);
        return font.loaded;
      })
      .then(null, function () {
        say(
          'numerello: il carattere DejaVu Sans non si è potuto caricare; il dialogo usa un altro carattere',
        );
      });

  // The instance of the program compiled early (from its download's bytes where the host sent it
  // untyped: the first script sees to that).
  function instantiate(imports, done) {
    early.program
      .then(function (compiled) {
        if (compiled.error) throw compiled.error;
        return WebAssembly.instantiate(compiled.value, imports).then(function (instance) {
          return {instance: instance, module: compiled.value};
        });
      })
      .then(function (result) {
        early.program = Promise.resolve({value: result.module}); // for the next start
        done(result.instance, result.module);
      }, failed);
    return {}; // the exports arrive through done
  }

  function start() {
    closed.hidden = true;
    retry.hidden = true;
    closedNumeral.hidden = true;
    restartWith.hidden = true;
    messages.textContent = '';
    requests = [];
    if (view) view.restart();
    whyOpen.hidden = true;
    if (early === null) {
      failed(
        'il primo script della pagina non è stato eseguito: il server del sito lo ha ' +
          'forse cambiato o bloccato',
      );
      return;
    }
    window.numerelloStarted = performance.now();
    createNumerello({
      dialogHost: 'numerello',
      instantiateWasm: instantiate,
      // The dialog measures its font: the program runs once the font is loaded (or given up).
      preRun: [
        function (module) {
          module.addRunDependency('font');
          fontLoaded.then(function () {
            module.removeRunDependency('font');
          });
        },
      ],
      printErr: function (line) {
        console.error(line);
        say(line);
      },
      // A trap or an abort in the program (RuntimeError: unreachable, for one).
      onAbort: function (what) {
        crashed(what);
      },
      onExit: function () {
        document.title = 'Numerello';
        // The closing line is put into its live region once the region is shown.
        closedLine.textContent = '';
        setTimeout(function () {
          closedLine.textContent = closedText;
        }, 100);
        closed.hidden = false;
        if (lastNumeral !== '') {
          closedNumeral.textContent = 'Il numero scritto era: ' + lastNumeral;
          closedNumeral.hidden = false;
          restartWith.hidden = false;
        }
        restart.focus();
      },
    }).catch(failed);
  }

  // Shown once, when the dialog first appears: the time from the page's start to the dialog.
  document.addEventListener('numerello-shown', function () {
    shownOnce = true;
    loading.hidden = true;
    whyOpen.hidden = false;
    const box = numeralBox();
    if (numeralToRestore !== '' && box) {
      box.value = numeralToRestore;
      lastNumeral = numeralToRestore;
      box.dispatchEvent(
        new InputEvent('input', {bubbles: true, inputType: 'insertReplacementText'}),
      );
    }
    numeralToRestore = '';
    if (window.numerelloShownAfter === undefined) window.numerelloShownAfter = performance.now();
  });
  restart.addEventListener('click', function () {
    lastNumeral = '';
    start();
  });
  restartWith.addEventListener('click', function () {
    numeralToRestore = lastNumeral;
    start();
  });

  if (location.protocol === 'file:') {
    // A browser fetches nothing for a page opened as a file: the program cannot load.
    loading.hidden = true;
    say(
      'Numerello va aperto da un server web, non come file. Nella cartella del sito date ' +
        '"python3 -m http.server 8000" e aprite http://localhost:8000/ nel browser.',
    );
    return;
  }
  start();
  // The offline copy, once the dialog is up (its downloads never compete with the program's).
  // A visitor who has one asks at once whether the site has a new version: its worker then
  // installs the new files while the page is used, and the next load is the new version.
  function keepOffline() {
    document.removeEventListener('numerello-shown', keepOffline);
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker
      .register('service-worker.js')
      .then(function (registration) {
        // What this visit downloaded is handed to the worker (it keeps what its name's hash names).
        navigator.serviceWorker.ready.then(function (ready) {
          if (downloadedFont)
            ready.active.postMessage({store: early.fontFile, bytes: downloadedFont});
          downloadedFont = null;
          if (early.programBytes) {
            early.programBytes.then(
              function (bytes) {
                ready.active.postMessage({store: early.programFile, bytes: bytes});
              },
              function () {},
            );
            early.programBytes = null;
          }
        });
        if (registration.active) return registration.update();
      })
      .catch(function (error) {
        // (A host that sends the worker without a JavaScript type, for one.) The dialog works;
        // the page says why it will not open offline.
        console.warn('numerello: no offline copy of the site (' + error + ')');
        say('numerello: la pagina non si potrà aprire senza rete (' + error + ')');
      });
  }
  document.addEventListener('numerello-shown', keepOffline);
  // The panel's files are stored by the worker, so that the panel opens offline: it stores them
  // as it answers where it controlled the page when they were fetched; where it did not yet (a
  // first visit), it stores them when asked here (it skips what it holds).
  function keepPanelOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.ready.then(function (ready) {
      ready.active.postMessage({store: panelFile});
      ready.active.postMessage({store: '@PANEL_PROGRAM_FILE@'});
    });
  }
})();
