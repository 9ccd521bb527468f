// SPDX-License-Identifier: MIT
// Starts Numerello in the page once the dialog's font is loaded; when the program ends, says so
// and offers a new start, which begins from the beginning (a new instance of the module).
(function () {
  'use strict';
  var closed = document.getElementById('numerello-closed');
  var restart = document.getElementById('numerello-restart');
  var messages = document.getElementById('numerello-messages');

  function say(line) {
    messages.textContent += (messages.textContent ? '\n' : '') + line;
  }

  function start() {
    closed.hidden = true;
    messages.textContent = '';
    window.numerelloStarted = performance.now();
    createNumerello({
      dialogHost: 'numerello',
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
      say('numerello: il programma non si è potuto avviare (' + error + ')');
    });
  }

  // Shown once, when the dialog first appears: the time from the page's start to the dialog.
  document.addEventListener('numerello-shown', function () {
    if (window.numerelloShownAfter === undefined)
      window.numerelloShownAfter = performance.now();
  });
  restart.addEventListener('click', start);

  var font = new FontFace('DejaVu Sans', 'url(DejaVuSans.woff2) format("woff2")');
  document.fonts.add(font);
  font.load().then(start, function () {
    say('numerello: il carattere DejaVu Sans non si è potuto caricare; il dialogo usa un altro carattere');
    start();
  });
})();
