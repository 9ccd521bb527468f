// SPDX-License-Identifier: MIT
// The explanation panel's page half ("Perché?"), in one file with the panel's module loader
// (createNumerelloPanel, before this part) and its style, which the page loads on first use. It replays the
// dialog's requests of this start on the module's own fields, asks for the facts of the last one
// (the command line's --json, from the same code) and draws them in Italian: a table with a
// header cell for each fact, the stored double as 64 named bit boxes in three groups, the
// result's digits written and cut apart, long expansions folded. Everything of the input is put
// in as text (textContent), never as markup, and escaped as the command line's messages escape
// it (the module's text::Printable).

(function () {
  'use strict';
  // The panel's style (Panel.css), which the build puts before this part as panelStyle.
  const style = document.createElement('style');
  style.textContent = panelStyle;
  document.head.appendChild(style);
  const baseNames = {
    decimal: 'decimale',
    hexadecimal: 'esadecimale',
    binary: 'binaria',
    octal: 'ottale',
  };
  const classNames = {normal: 'normale', subnormal: 'subnormale', zero: 'zero'};
  // An expansion longer than this is folded: its start is shown, the rest on request.
  const foldAbove = 64;
  const foldedStart = 40;

  function make(tag, className, text) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (text !== undefined) element.textContent = text;
    return element;
  }

  // A figure of the facts, as the command line writes it; data-fact names the member of the JSON.
  function figure(fact, text) {
    const element = make('span', 'numerello-why-figure', text);
    element.dataset.fact = fact;
    return element;
  }

  // Text for screen readers only, before what it names.
  function spoken(text) {
    return make('span', 'numerello-why-spoken', text);
  }

  function countDigits(text) {
    return text.replace(/[^0-9A-Fa-f]/g, '').length;
  }

  // A figure, folded when long: its start and length in the summary, all of it when opened. A
  // numeral's length is told in digits, the typed numeral's in characters.
  function folded(fact, text, className) {
    const whole = figure(fact, text);
    if (className) whole.classList.add(className);
    if (text.length <= foldAbove) return whole;
    const details = make('details', 'numerello-why-fold');
    const summary = make('summary');
    const characters = Array.from(text);
    const start = make(
      'span',
      'numerello-why-figure',
      characters.slice(0, foldedStart).join('') + '…',
    );
    if (className) start.classList.add(className);
    const length =
      fact === 'input'
        ? characters.length + ' caratteri: mostra tutti'
        : countDigits(text) + ' cifre: mostra tutte';
    summary.append(start, ' (' + length + ')');
    details.append(summary, whole);
    return details;
  }

  function hexToBits(hex) {
    return Array.from(hex.replace(/^0x/, ''), function (digit) {
      return parseInt(digit, 16).toString(2).padStart(4, '0');
    }).join('');
  }

  // The double's 64 bits as boxes in three groups (sign, exponent, significand), each box named
  // by its place in the double ("bit 52 dell'esponente: 1"); the groups wrap as wholes, and
  // within a group that is wider than the line its fours of bits.
  function bitBoxes(ieee) {
    const groups = [
      {
        name: 'segno',
        of: 'il segno',
        bits: String(ieee.sign),
        label: 'segno ' + ieee.sign,
      },
      {
        name: 'esponente',
        of: "dell'esponente",
        bits: ieee.exponent_biased.toString(2).padStart(11, '0'),
        label:
          'esponente ' +
          ieee.exponent_biased +
          (ieee.class === 'normal'
            ? ' (' + ieee.exponent + ')'
            : ieee.class === 'subnormal'
              ? ' (subnormale: 0.mantissa × 2^-1022)'
              : ''),
      },
      {
        name: 'mantissa',
        of: 'della mantissa',
        bits: hexToBits(ieee.significand),
        label: 'mantissa ' + ieee.significand,
      },
    ];
    const all = make('div', 'numerello-why-bits');
    let place = 63;
    groups.forEach(function (group) {
      const box = make('div', 'numerello-why-group');
      box.setAttribute('role', 'group');
      box.dataset.group = group.name;
      const label = make('div', 'numerello-why-group-label', group.label);
      label.id = 'numerello-why-' + group.name;
      box.setAttribute('aria-labelledby', label.id);
      // In fours from the group's low end, each four kept on one line.
      const row = make('div', 'numerello-why-row');
      let four = null;
      for (let i = 0; i < group.bits.length; ++i, --place) {
        if (four === null || (group.bits.length - i) % 4 === 0) {
          four = make('span', 'numerello-why-four');
          row.appendChild(four);
        }
        const bit = make('span', 'numerello-why-bit', group.bits[i]);
        const name =
          group.name === 'segno'
            ? 'bit ' + place + ', il segno: ' + group.bits[i]
            : 'bit ' + place + ' ' + group.of + ': ' + group.bits[i];
        bit.setAttribute('role', 'img');
        bit.setAttribute('aria-label', name);
        bit.title = name;
        four.appendChild(bit);
      }
      box.append(label, row);
      all.appendChild(box);
    });
    return all;
  }

  function readFailure(facts, shown) {
    const error = facts.error;
    const digit = 'cifra ' + baseNames[facts.from];
    switch (error.kind) {
      case 'character':
        return (
          'il carattere ' +
          error.position +
          ", '" +
          shown.character +
          "' (U+" +
          error.code_point.toString(16).toUpperCase().padStart(4, '0') +
          '), non è una ' +
          digit
        );
      case 'invalid utf-8': {
        const bytes = error.bytes
          .map(function (byte) {
            return '\\x' + byte.toString(16).padStart(2, '0');
          })
          .join(' ');
        return (
          'al carattere ' +
          error.position +
          (error.bytes.length === 1
            ? ', il byte ' + bytes + ' non è'
            : ', i byte ' + bytes + ' non sono') +
          ' UTF-8'
        );
      }
      case 'second point':
        return 'il carattere ' + error.position + ' è un secondo punto';
      default:
        return 'il valore supera i double (oltre 1.797e+308)';
    }
  }

  // What the result's note says: why it reads as it does.
  function outputNote(facts) {
    if (facts.to === 'none') return '"Base !!!": non è stata scelta la base di arrivo';
    if (facts.from === 'none' && facts.to === 'decimal')
      return '"0000": non è stata scelta la base di partenza';
    if (facts.error) return '"Errore": la lettura non è riuscita';
    if (facts.fraction_digits_full === undefined) return 'il testo decimale';
    const written = facts.fraction_digits_written;
    const full = facts.fraction_digits_full;
    let note;
    if (full <= written) note = 'la parte frazionaria è scritta per intero';
    else if (written === 15)
      note = 'la parte frazionaria è tagliata a 15 cifre; per intero ne ha ' + full;
    else
      note =
        'la parte frazionaria si ferma dopo ' +
        written +
        (written === 1 ? ' cifra' : ' cifre') +
        ', dove il resto è sceso sotto 0.000001; per intero ne ha ' +
        full;
    if (facts.ieee754.class === 'normal' && facts.ieee754.exponent >= 31)
      note += '; la parte intera, 2^31 o più, è scritta esattamente';
    return note;
  }

  // The result as the dialog shows it, and after it the fraction digits the writer cut, greyed.
  function outputCell(facts, shown) {
    const cell = make('td');
    cell.appendChild(figure('output', facts.output));
    if (facts.cut === true) {
      const rest = shown.fraction.slice(facts.fraction_digits_written);
      const cut = make('span', 'numerello-why-cut');
      cut.append(
        spoken(', cifre tagliate: '),
        folded('cut_digits', rest, 'numerello-why-cut-digits'),
      );
      cell.appendChild(cut);
    }
    cell.appendChild(make('div', 'numerello-why-note', outputNote(facts)));
    return cell;
  }

  function render(body, facts, shown) {
    const table = make('table', 'numerello-why-facts');
    const caption = make('caption', '', "L'ultima conversione, passo per passo");
    table.appendChild(caption);
    const rows = make('tbody');
    table.appendChild(rows);
    function row(header, ...content) {
      const line = make('tr');
      const head = make('th', '', header);
      head.scope = 'row';
      let cell =
        content.length === 1 && content[0] instanceof HTMLTableCellElement ? content[0] : null;
      if (cell === null) {
        cell = make('td');
        cell.append(...content);
      }
      line.append(head, cell);
      rows.appendChild(line);
      return cell;
    }
    row(
      'Numero',
      '"',
      folded('input', shown.input),
      '", ' +
        (facts.from === 'none'
          ? 'senza base di partenza'
          : 'letto in base ' + baseNames[facts.from]) +
        ', ' +
        (facts.to === 'none' ? 'senza base di arrivo' : 'scritto in base ' + baseNames[facts.to]),
    );
    if (facts.from === 'none')
      row(
        'Lettura',
        "nessuna: senza base di partenza il valore è quello dell'ultima lettura riuscita (",
        figure('value_shortest', facts.value_shortest),
        '; +0 prima di ogni lettura)',
      );
    else if (facts.error)
      row(
        'Lettura',
        'non riuscita: ' + readFailure(facts, shown) + '; il valore resta ',
        figure('value_stays', facts.value_stays),
      );
    else
      row(
        'Lettura',
        figure('value_shortest', facts.value_shortest),
        ' (il decimale più breve che un lettore con arrotondamento corretto riporta a questo double)',
      );
    if (facts.value_exact !== undefined) {
      if (facts.numerello_reads_back !== null)
        row(
          'Da riscrivere',
          figure('numerello_reads_back', facts.numerello_reads_back),
          ' (il numero decimale più breve che Numerello rilegge come questo double)',
        );
      else
        row(
          'Da riscrivere',
          'nessun numero decimale di al più 17 cifre dà questo double in Numerello',
        );
      row('Valore esatto', folded('value_exact', facts.value_exact));
      row('Esadecimale', figure('value_hex', facts.value_hex));
      row('Bit del double (IEEE 754)', bitBoxes(facts.ieee754));
      row('Classe', figure('class', classNames[facts.ieee754.class]));
    }
    if (facts.exact !== undefined)
      row(
        'Numero e double',
        ...(facts.exact
          ? ['il numero è rappresentato esattamente']
          : ['non esatto: numero − double = ', figure('difference', facts.difference)]),
      );
    row(
      'Testo decimale',
      figure('decimal', facts.decimal),
      facts.from === 'none'
        ? ' (il testo decimale di una richiesta senza base di partenza)'
        : facts.error
          ? ' (la lettura non è riuscita)'
          : facts.decimal_rounded
            ? ' ("%f" ha arrotondato il valore a sei decimali)'
            : ' ("%f" mostra il valore esattamente)',
    );
    row('Risultato', outputCell(facts, shown));
    body.replaceChildren(table);
  }

  function renderEmpty(body) {
    body.replaceChildren(
      make('p', 'numerello-why-note', 'Nessuna conversione ancora: premete "Converti".'),
    );
  }

  // The panel in the page's section: its module, whose instance is made here (its program
  // fetched from programFile, once, whatever type the host sends it with, as the dialog's
  // program), and the view, which the page asks to open or close (its button, Alt+P), to replay
  // the requests made before it was loaded, to explain each next one, or to forget them at a new
  // start.
  window.NumerelloPanel = {
    create: function (parts) {
      return new Promise(function (resolve, reject) {
        createNumerelloPanel({
          instantiateWasm: function (imports, done) {
            fetch(parts.programFile, {credentials: 'same-origin'})
              .then(function (response) {
                if (!response.ok)
                  throw new Error('HTTP ' + response.status + ' for ' + parts.programFile);
                return response.arrayBuffer();
              })
              .then(function (bytes) {
                return WebAssembly.instantiate(bytes, imports);
              })
              .then(function (result) {
                done(result.instance, result.module);
              }, reject);
            return {}; // the exports arrive through done
          },
        }).then(function (panel) {
          resolve(makeView(panel, parts));
        }, reject);
      });
    },
  };

  function makeView(panel, parts) {
    const section = parts.section;
    const button = parts.button;
    const heading = section.querySelector('h2');
    const body = section.lastElementChild;
    const title = heading.textContent;
    let focusBefore = null; // where the focus was as the panel opened: Escape takes it back there
    function withText(text, call) {
      const size = panel.lengthBytesUTF8(text) + 1;
      const at = panel._malloc(size);
      panel.stringToUTF8(text, at, size);
      try {
        return call(at);
      } finally {
        panel._free(at);
      }
    }
    // The heading takes the focus, and is a live region too: a screen reader may not present a
    // focus that leaves the dialog's controls (Orca, in Chromium and in Firefox), and the
    // heading's text, put back once the panel is shown, is said either way.
    function announce() {
      heading.focus();
      heading.textContent = '';
      setTimeout(function () {
        heading.textContent = title;
      }, 100);
    }
    let open = false;
    function close() {
      open = false;
      button.setAttribute('aria-expanded', 'false');
      section.hidden = true;
    }
    section.addEventListener('keydown', function (event) {
      if (event.key !== 'Escape' || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      close();
      if (focusBefore && focusBefore.isConnected && focusBefore !== document.body)
        focusBefore.focus();
      else button.focus();
    });
    function convert(request) {
      withText(request.numeral, function (at) {
        panel._numerello_panel_convert(at, request.from, request.to);
      });
    }
    function explain(request) {
      const facts = JSON.parse(
        withText(request.numeral, function (at) {
          return panel.UTF8ToString(panel._numerello_panel_explain(at, request.from, request.to));
        }),
      );
      const shown = JSON.parse(panel.UTF8ToString(panel._numerello_panel_shown()));
      render(body, facts, shown);
    }
    renderEmpty(body);
    const view = {
      // The requests of this start made before the panel was loaded, in order, on fresh fields:
      // the last one explained.
      replay: function (requests) {
        requests.forEach(function (request, i) {
          if (i < requests.length - 1) convert(request);
          else explain(request);
        });
      },
      // The next request, explained (the page keeps no request once the panel has it).
      add: explain,
      // A new start: fresh fields, no request, the panel closed.
      restart: function () {
        panel._numerello_panel_reset();
        renderEmpty(body);
        close();
      },
      // The button toggles the panel; Alt+P opens it, or takes the focus to it when open.
      ask: function (byKey, focused) {
        if (open && !byKey) {
          close();
          return;
        }
        if (!section.contains(focused)) focusBefore = focused;
        if (!open) {
          open = true;
          button.setAttribute('aria-expanded', 'true');
          section.hidden = false;
        }
        announce();
      },
    };
    return view;
  }
})();
