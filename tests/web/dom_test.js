// SPDX-License-Identifier: MIT
// The page's half of the web backend (platform/web/dom/*.js) under node, without a browser: the
// small pure pieces (the paste rule, the keyboard, the layout's choice of scale, the vocabulary
// and the handle table) and what the controls are made of, over a small stand-in for the DOM.
//   node tests/web/dom_test.js platform/web/dom
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

// The elements the controls are built of: only what the scripts use.
class FakeElement {
  constructor(tag) {
    this.tagName = tag.toUpperCase();
    this.style = {};
    this.children = [];
    this.attributes = {};
    this.listeners = {};
    this.className = '';
    this.textContent = '';
    this.value = '';
    this.hidden = false;
    this.clicks = 0;
    this.focused = false;
    const element = this;
    this.classList = {
      add(name) {
        element.className = (element.className + ' ' + name).trim();
      },
      contains(name) {
        return element.className.split(' ').includes(name);
      },
    };
  }
  appendChild(child) {
    this.children.push(child);
    return child;
  }
  setAttribute(name, value) {
    this.attributes[name] = String(value);
  }
  getAttribute(name) {
    return name in this.attributes ? this.attributes[name] : null;
  }
  addEventListener(type, listener) {
    (this.listeners[type] ||= []).push(listener);
  }
  querySelector(selector) {
    for (const child of this.children) {
      if (child.tagName === selector.toUpperCase()) return child;
      const inner = child.querySelector(selector);
      if (inner !== null) return inner;
    }
    return null;
  }
  setSelectionRange(start, end) {
    this.selection = [start, end];
  }
  focus() {
    this.focused = true;
  }
  select() {
    this.selected = true;
  }
  click() {
    this.clicks += 1;
  }
}

// The scripts as emscripten links them: each part merges its objects into the library, and the
// $-named ones become globals of the program.
function load(directory) {
  const library = {};
  const context = {
    LibraryManager: {library},
    mergeInto: (target, parts) => Object.assign(target, parts),
    document: {
      createElement: (tag) => new FakeElement(tag),
      activeElement: null,
      documentElement: {clientWidth: 1280, clientHeight: 800},
    },
    window: {addEventListener() {}},
    console,
  };
  vm.createContext(context);
  const parts = fs
    .readdirSync(directory)
    .filter((name) => name.endsWith('.js'))
    .sort();
  assert.ok(parts.length >= 9, `the scripts of ${directory}: ${parts}`);
  for (const part of parts)
    vm.runInContext(fs.readFileSync(path.join(directory, part), 'utf8'), context, {filename: part});
  for (const [name, value] of Object.entries(library))
    if (name.startsWith('$') && !name.includes('__')) context[name.slice(1)] = value;
  context.NumerelloDom.init();
  // Texts come from the program's memory: here the "pointer" is the text itself.
  context.NumerelloDom.text = (text, length) => text.slice(0, length);
  context.UTF8ToString = (text) => text;
  return {library, context};
}

const tests = [];
function test(name, body) {
  tests.push({name, body});
}

const {library, context} = load(process.argv[2]);
const {NumerelloDom, NumerelloEdit, NumerelloKeys, NumerelloLayout} = context;

test('a paste keeps its first line, within the room, never half a character', () => {
  const cases = [
    ['101.1\n202', 100, '101.1'],
    ['7\r\n8', 100, '7'],
    ['3\r4', 100, '3'], // a lone carriage return ends the line too
    ['12345', 3, '123'],
    ['12345', 0, ''],
    ['12345', -2, ''],
    ['1\uD83D\uDE00', 2, '1'], // the cut falls between the halves of the emoji
    ['1\uD83D\uDE00', 3, '1\uD83D\uDE00'],
    ['no line end', 100, 'no line end'],
  ];
  for (const [text, room, line] of cases)
    assert.equal(NumerelloEdit.firstLine(text, room), line, JSON.stringify([text, room]));
});

// A dialog record as Controls.js makes one, with the commands it is sent recorded.
function fakeDialog(kinds) {
  const commands = [];
  const dialog = {
    kind: 'dialog',
    controls: [],
    okCommand: 1,
    cancelCommand: 2,
    command: (id, code, from) => commands.push([id, code, from]),
  };
  kinds.forEach((kind, i) => {
    const element = new FakeElement(kind === 'edit' ? 'input' : 'button');
    dialog.controls.push({
      kind,
      element,
      outer: element,
      tabStop: i === 0 || kind !== 'radio',
      takesFocus: true,
      groupFirst: kind === 'radio' ? kinds.indexOf('radio') : i,
      groupEnd: kind === 'radio' ? kinds.lastIndexOf('radio') + 1 : i + 1,
      auto: true,
    });
  });
  return {dialog, commands};
}

function key(dialog, name, target, modifiers = {}) {
  const event = {
    key: name,
    target,
    shiftKey: false,
    altKey: false,
    ctrlKey: false,
    metaKey: false,
    ...modifiers,
    prevented: false,
    preventDefault() {
      this.prevented = true;
    },
    stopPropagation() {},
  };
  NumerelloKeys.keyDown(dialog, event);
  return event;
}

test('Escape cancels, Enter is OK or presses the focused push button', () => {
  const {dialog, commands} = fakeDialog(['edit', 'push', 'radio', 'radio']);
  const [edit, push] = dialog.controls;
  assert.ok(key(dialog, 'Escape', edit.element).prevented);
  assert.deepEqual(commands, [[2, 0, 0]]);
  key(dialog, 'Enter', edit.element);
  assert.deepEqual(commands, [
    [2, 0, 0],
    [1, 0, 0],
  ]);
  key(dialog, 'Enter', push.element);
  assert.equal(push.element.clicks, 1);
  assert.equal(commands.length, 2);
  // With a modifier the key is the browser's.
  assert.ok(!key(dialog, 'Escape', edit.element, {altKey: true}).prevented);
  assert.equal(commands.length, 2);
});

test('the arrow keys move within a radio group and check an auto button; edits keep them', () => {
  const {dialog} = fakeDialog(['edit', 'radio', 'radio', 'radio']);
  const [edit, first, second, third] = dialog.controls;
  assert.ok(key(dialog, 'ArrowDown', first.element).prevented);
  assert.ok(second.element.focused && second.element.clicks === 1);
  key(dialog, 'ArrowUp', first.element); // from the first, up wraps to the last
  assert.ok(third.element.focused && third.element.clicks === 1);
  assert.ok(!key(dialog, 'ArrowLeft', edit.element).prevented);
});

test('the layout keeps the dialog on a 320 px phone and within 1.5 to 2 times on a desktop', () => {
  // A face whose letters are 0.6 of its size wide and whose line is 1.2 of it.
  NumerelloLayout.measure = (face, pixels) => ({
    baseX: Math.floor((Math.floor(Math.round(26 * 2 * 0.6 * pixels) / 26) + 1) / 2),
    baseY: Math.ceil(1.2 * pixels),
  });
  const sizes = [
    [1280, 800],
    [320, 568],
    [800, 300],
  ];
  for (const [width, height] of sizes) {
    context.document.documentElement.clientWidth = width;
    context.document.documentElement.clientHeight = height;
    const units = NumerelloLayout.choose('DejaVu Sans', 8, 136, 166);
    const natural = (8 * 96) / 72;
    const scale = units.pixels / natural;
    assert.ok(units.pixels >= NumerelloLayout.kLegible, `${width}x${height}: ${units.pixels} px`);
    assert.ok(
      (136 * units.baseX) / 4 <= width - NumerelloLayout.kMargin,
      `${width}x${height}: the dialog fits the width`,
    );
    assert.ok(units.baseY >= NumerelloLayout.kMinLine, `${width}x${height}: lines of 24 px`);
    if (width >= 1000) assert.ok(scale >= 1.5 && scale <= 2, `${width}x${height}: scale ${scale}`);
  }
});

test('the vocabulary: unknown kinds, style words and handles throw', () => {
  assert.throws(() => NumerelloDom.is({kind: 'edit'}, 'edti'), /"edti" is no kind/);
  assert.throws(
    () => NumerelloDom.known(NumerelloDom.kStyleWords, 'readnoly', 'style word'),
    /"readnoly" is no style word/,
  );
  assert.throws(() => NumerelloDom.add({kind: 'button'}), /"button" is no kind/);
  assert.equal(NumerelloDom.find(0), null);
  assert.throws(() => NumerelloDom.get(0), /null handle/);
  assert.throws(() => NumerelloDom.find(9999), /no window has the handle 9999/);
  const handle = NumerelloDom.add({kind: 'static'});
  assert.equal(NumerelloDom.get(handle).kind, 'static');
});

// A control made as the program makes it, in a dialog record of its own.
function makeControl(kind, words, text = 'Testo', order = 0, count = 1) {
  const client = new FakeElement('div');
  const dialog = {kind: 'dialog', client, controls: [], command() {}, describedBy: []};
  const dialogHandle = NumerelloDom.add(dialog);
  const handle = library.numerello_dom_create_control(
    dialogHandle,
    kind,
    words,
    1000 + order,
    text,
    text.length,
    0,
    count,
    order,
    count,
  );
  return NumerelloDom.get(handle);
}

test('statics are aligned as their style says, and the first control lies on top', () => {
  context.NumerelloAccess.describeWith = () => {};
  const alignments = [
    ['visible center', 'center'],
    ['visible right', 'right'],
    ['visible', 'left'],
  ];
  for (const [words, alignment] of alignments)
    assert.equal(makeControl('static', words).element.style.textAlign, alignment, words);
  const first = makeControl('edit', 'visible tabstop', '', 0, 14);
  const last = makeControl('static', 'visible', '', 13, 14);
  assert.ok(
    Number(first.outer.style.zIndex) > Number(last.outer.style.zIndex),
    `z-index ${first.outer.style.zIndex} above ${last.outer.style.zIndex}`,
  );
  const radio = makeControl('radio', 'visible tabstop auto lefttext', 'Bin');
  assert.equal(radio.element.type, 'radio');
  assert.ok(radio.outer.classList.contains('numerello-left-text'));
  assert.equal(radio.outer.querySelector('span').textContent, 'Bin');
  const output = makeControl('edit', 'visible tabstop readonly border');
  assert.ok(output.element.readOnly);
  assert.equal(output.element.maxLength, NumerelloEdit.kMaxLength);
  assert.throws(() => makeControl('static', 'visible centre'), /"centre" is no style word/);
  assert.throws(() => makeControl('slider', 'visible'), /"slider" is no kind/);
});

test('a new text of an edit box shows its start', () => {
  const edit = makeControl('edit', 'visible tabstop readonly');
  edit.dialog.frame = {hidden: false};
  context.NumerelloAccess.announce = () => {};
  const handle = NumerelloDom.windows.indexOf(edit);
  edit.element.scrollLeft = 500;
  const text = '1'.repeat(200);
  library.numerello_dom_set_text(handle, text, text.length);
  assert.equal(edit.element.value, text);
  assert.deepEqual(edit.element.selection, [0, 0]);
  assert.equal(edit.element.scrollLeft, 0);
});

test("a window's text is read from its own handle, whatever was measured before", () => {
  const first = makeControl('edit', 'visible tabstop');
  const second = makeControl('static', 'visible', 'Contatti');
  first.element.value = '10.625';
  context.HEAPU16 = new Uint16Array(16);
  const [a, b] = [first, second].map((record) => NumerelloDom.windows.indexOf(record));
  assert.equal(library.numerello_dom_text_length(a), 6);
  assert.equal(library.numerello_dom_text_length(b), 8);
  library.numerello_dom_copy_text(a, 0, 6);
  assert.equal(String.fromCharCode(...context.HEAPU16.subarray(0, 6)), '10.625');
});

let failed = 0;
for (const {name, body} of tests) {
  try {
    body();
    console.log(`ok: ${name}`);
  } catch (error) {
    failed += 1;
    console.error(`FAILED: ${name}\n${error.stack}`);
  }
}
console.log(`${tests.length - failed} of ${tests.length} passed`);
process.exit(failed === 0 ? 0 : 1);
