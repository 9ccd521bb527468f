// SPDX-License-Identifier: MIT
// ESLint's rules for the page's scripts: the web backend's half (platform/web/dom/), the page's own
// scripts (res/web/), the explanation panel's (panel/) and the tests' (tests/web/). Copied beside
// the pinned tools in the build tree (tests/CMakeLists.txt), and run from the top of the source
// tree.
import js from '@eslint/js';

// What the browser gives every script that the scripts use.
const browser = {
  window: 'readonly',
  document: 'readonly',
  navigator: 'readonly',
  location: 'readonly',
  console: 'readonly',
  requestAnimationFrame: 'readonly',
  setTimeout: 'readonly',
  clearTimeout: 'readonly',
  InputEvent: 'readonly',
  fetch: 'readonly',
  URL: 'readonly',
  Promise: 'readonly',
  MutationObserver: 'readonly',
  performance: 'readonly',
  CustomEvent: 'readonly',
  queueMicrotask: 'readonly',
  WebAssembly: 'readonly',
  FontFace: 'readonly',
};
// What emscripten gives a JavaScript library, and the library's own objects, which it makes
// globals of the program (each part names the others it uses in its __deps).
const emscripten = {
  LibraryManager: 'readonly',
  mergeInto: 'readonly',
  Module: 'readonly',
  HEAP32: 'readonly',
  HEAPU16: 'readonly',
  HEAPU32: 'readonly',
  UTF8ToString: 'readonly',
  Asyncify: 'readonly',
  ExitStatus: 'readonly',
  NumerelloDom: 'readonly',
  NumerelloLayout: 'readonly',
  NumerelloElements: 'readonly',
  NumerelloEdit: 'readonly',
  NumerelloKeys: 'readonly',
  NumerelloModal: 'readonly',
  NumerelloAccess: 'readonly',
  NumerelloIcon: 'readonly',
};
const node = {require: 'readonly', process: 'readonly', console: 'readonly', module: 'writable'};

const strict = {
  'no-var': 'error',
  'prefer-const': 'error',
  eqeqeq: 'error',
  'no-shadow': 'error',
  'no-unused-vars': ['error', {args: 'none'}],
};

export default [
  js.configs.recommended,
  {
    files: ['platform/web/dom/*.js'],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: {...browser, ...emscripten},
    },
    rules: strict,
  },
  {
    files: ['res/web/*.js'],
    // start.js rides at the end of the loader, which defines createNumerello.
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: {...browser, Module: 'writable', createNumerello: 'readonly'},
    },
    rules: strict,
  },
  {
    files: ['panel/*.js'],
    // Panel.js follows the panel's style (panelStyle) and its module's loader (which defines
    // createNumerelloPanel) in one script.
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: {
        ...browser,
        HTMLTableCellElement: 'readonly',
        createNumerelloPanel: 'readonly',
        panelStyle: 'readonly',
      },
    },
    rules: strict,
  },
  {
    files: ['tests/web/*.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'commonjs', globals: node},
    rules: strict,
  },
];
