// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// ESLint for the page's own modules, the scripts that check it, and the
// leaderboard's server. Emscripten's
// glue (web/page_calls.js, app/web/sdl_key_codes.js, and the generated pipstorm.js) is not ours
// to lint.

// CommonJS, so that the checkout's package.json leaves every other script
// node runs here (the build's tools among them) as it finds it.
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  {ignores: ['build/', 'node_modules/', 'web/page_calls.js', 'app/web/sdl_key_codes.js']},
  js.configs.recommended,
  {
    files: ['web/**/*.js'],
    languageOptions: {sourceType: 'module', globals: globals.browser},
  },
  {
    files: ['web/sw.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
  {
    files: ['eslint.config.js', 'tools/replay-check', 'server/**/*.js', 'server/bin/*',
      'bench/leaderboard.js'],
    languageOptions: {sourceType: 'commonjs', globals: globals.node},
  },
  {
    files: ['tests/**/*.mjs', 'bench/**/*.mjs', 'tools/**/*.mjs'],
    languageOptions: {sourceType: 'module', globals: globals.node},
  },
  {
    rules: {
      'indent': ['error', 2, {SwitchCase: 1}],
      'curly': 'error',
      'eqeqeq': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      // What a strict Content-Security-Policy refuses anyway.
      'no-eval': 'error',
      'no-implied-eval': 'error',
      'no-new-func': 'error',
      'no-implicit-globals': 'error',
      'no-shadow': 'error',
    },
  },
];
