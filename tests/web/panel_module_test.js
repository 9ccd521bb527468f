// SPDX-License-Identifier: MIT
// The explanation panel's WebAssembly module under node: for random sequences of the dialog's
// requests, the facts of each request are the command line's --json --batch line for it, byte
// for byte (the converter under node, which the test command holds against the native one).
//   node tests/web/panel_module_test.js build/web/panel/numerello-panel.js CONVERTER
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const [modulePath, converter] = process.argv.slice(2);
const createNumerelloPanel = require(path.resolve(modulePath));

// The batch's base names and the dialog's indices of the same bases.
const sources = {dec: 0, hex: 1, bin: 2, oct: 3, none: -1};
const targets = {bin: 0, hex: 1, oct: 2, dec: 3, none: -1};

// A small generator of its own, so that every run draws the same requests.
let seed = 2026;
function below(n) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return Math.floor((seed / 2147483648) * n);
}
function pick(list) {
  return list[below(list.length)];
}
const pieces = [
  '0',
  '1',
  '7',
  '9',
  'A',
  'f',
  'G',
  '.',
  '..',
  '10.625',
  '0.1',
  '255',
  'FF.8',
  '1'.repeat(70),
  '0.' + '0'.repeat(320) + '1',
  '9'.repeat(400),
  'è',
  '٣',
  ' ',
  '\u202e',
  '<b>',
];
function numeral() {
  let text = '';
  for (let n = below(4); n >= 0; --n) text += pick(pieces);
  return text;
}

function run(panel, requests) {
  const put = (text) => {
    const size = panel.lengthBytesUTF8(text) + 1;
    const at = panel._malloc(size);
    panel.stringToUTF8(text, at, size);
    return at;
  };
  const answers = [];
  for (let i = 0; i < requests.length; ++i) {
    // As the page will: a fresh start, the requests before replayed, the last explained.
    panel._numerello_panel_reset();
    for (let j = 0; j < i; ++j) {
      const [from, to, text] = requests[j];
      const at = put(text);
      panel._numerello_panel_convert(at, sources[from], targets[to]);
      panel._free(at);
    }
    const [from, to, text] = requests[i];
    const at = put(text);
    answers.push(
      panel.UTF8ToString(panel._numerello_panel_explain(at, sources[from], targets[to])),
    );
    panel._free(at);
  }
  return answers;
}

function check(panel) {
  let compared = 0;
  for (let round = 0; round < 8; ++round) {
    const requests = [];
    for (let i = 0; i < 25; ++i)
      requests.push([pick(Object.keys(sources)), pick(Object.keys(targets)), numeral()]);
    const input = requests.map(([from, to, text]) => `${from}\t${to}\t${text}\n`).join('');
    let output;
    try {
      output = execFileSync(converter, ['--json', '--batch'], {input, encoding: 'utf8'});
    } catch (error) {
      output = error.stdout; // a batch with sentinels ends with status 1
    }
    const expected = output.split('\n').slice(0, requests.length);
    const answers = run(panel, requests);
    for (let i = 0; i < requests.length; ++i) {
      assert.equal(
        answers[i],
        expected[i],
        `request ${i} of round ${round}: ${JSON.stringify(requests[i])}`,
      );
      JSON.parse(answers[i]);
      ++compared;
    }
  }
  console.log(`${compared} requests: the panel's facts are the command line's`);
}

// A failure is told in one line, not as the module's own handler dumps it.
// The program's bytes handed over: the loader would fetch its file by its path, which node's fetch
// takes for no URL.
createNumerelloPanel({wasmBinary: fs.readFileSync(modulePath.replace(/\.js$/, '.wasm'))})
  .then(check)
  .catch((error) => {
    console.error(`panel_module_test.js: ${error.message}`);
    process.exit(1);
  });
