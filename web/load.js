// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// Loading the game (its script and its .wasm), and saying in the board's place how far it has
// got, or why it cannot run and what to do.

import {announce} from './announce.js';
import {joinChunks} from './common.js';
import {showPictures} from './pictures.js';
import {refusedAsUntrusted, scriptUrl} from './script_urls.js';

// The game's files as this release names them (their names carry their hashes): the page asks
// for both at once, and the loader takes the same.
const nameOf = id => document.getElementById(id)?.getAttribute('href') ?? '';
const SCRIPT = nameOf('game-script');
const WASM = nameOf('game-program');
// The .wasm's size, which the build writes beside its name: a compressed download's length is
// not that of its bytes.
const WASM_BYTES = Number(document.getElementById('game-program')?.dataset.bytes) || 0;
// After an error, a game whose loop has not run again within this time has stopped.
const STOPPED_MS = 1000;

const status = document.getElementById('status');
const loading = document.getElementById('loading');
const late = document.getElementById('late');
const progress = document.getElementById('progress');
const failure = document.getElementById('failure');

let phase = 'loading'; // then 'playing', 'ended' or 'failed'
let passes = 0;
let ran = false;
let settle = () => {}; // once the game is ready to start or cannot run
let waiting = () => false; // whether the game's loop waits on purpose (a pause)
let drawn = () => {}; // once the game's first frame is on the screen
let pageReady = Promise.resolve(); // the rest of the page, set up before the game's first frame

class LoadFailure extends Error {}

// Emscripten's SDL listens for the page's unload event, which browsers are phasing out (it
// also keeps a page out of the back-forward cache). The game needs none: no frame of it runs
// after an unload. So that one listener is refused while the game sets itself up.
function refuseUnloadListeners() {
  window.addEventListener = function (type, ...rest) {
    if (type !== 'unload') {
      EventTarget.prototype.addEventListener.call(this, type, ...rest);
    }
  };
}

function allowListeners() {
  delete window.addEventListener;
}

function fail(text, detail = '', retry = true) {
  if (phase === 'failed' || phase === 'ended') {
    return;
  }
  phase = 'failed';
  allowListeners();
  document.documentElement.classList.remove('started');
  const message = document.createElement('p');
  message.textContent = text;
  failure.replaceChildren(message);
  if (detail) {
    const small = document.createElement('p');
    small.className = 'detail';
    small.textContent = detail;
    failure.append(small);
  }
  if (retry) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Reload';
    button.addEventListener('click', () => location.reload());
    failure.append(button);
  }
  status.classList.add('failed');
  loading.hidden = true; // also where the stylesheet is missing
  failure.hidden = false;
  showPictures(); // no card and no frame will come: the help below still shows them
  announce(text);
  settle();
}

function failedToLoad(error) {
  if (error instanceof LoadFailure) {
    fail('The game could not be loaded: ' + error.message);
  } else {
    fail('The game could not be loaded: something went wrong while starting it.', String(error));
  }
}

const RELOAD_ADVICE = ' Reload the page to try again; if it goes on, the site is missing the game\'s files.';

// Why a file did not come, in words: the server's answer, or the connection's failure. `kind`
// is what the browser wanted it as.
async function whyMissing(url, kind = 'run as a script') {
  try {
    const response = await fetch(url, {method: 'HEAD', cache: 'no-store'});
    if (!response.ok) {
      return `the site answered "${response.status} ${response.statusText}" for ${url}.` +
        RELOAD_ADVICE;
    }
    const type = response.headers.get('Content-Type') || 'no type';
    return `the site sent ${url} as ${type}, which a browser does not ${kind}.` +
      ' The site is set up wrongly.';
  } catch {
    return `the connection broke off while loading ${url}. Check the connection and reload the page.`;
  }
}

// The .wasm file's bytes, the download's progress shown where its size is known.
async function downloadWasm() {
  let response;
  try {
    response = await fetch(WASM, {credentials: 'same-origin'});
  } catch {
    throw new LoadFailure(`the connection broke off while loading ${WASM}.` +
      ' Check the connection and reload the page.');
  }
  if (!response.ok) {
    throw new LoadFailure(`the site answered "${response.status} ${response.statusText}" for ${WASM}.` +
      RELOAD_ADVICE);
  }
  // The length sent where it is that of the bytes (not compressed): a host may have another
  // copy than the build's.
  const size = (!response.headers.get('Content-Encoding') &&
    Number(response.headers.get('Content-Length'))) || WASM_BYTES;
  if (size > 0) {
    progress.max = size;
  }
  const chunks = [];
  let received = 0;
  const reader = response.body.getReader();
  try {
    for (;;) {
      const {done, value} = await reader.read();
      if (done) {
        break;
      }
      chunks.push(value);
      received += value.length;
      if (size > 0) {
        progress.value = Math.min(received, size);
      }
    }
  } catch {
    throw new LoadFailure(`the download of ${WASM} broke off after ${received} bytes.` +
      ' Check the connection and reload the page.');
  }
  const bytes = joinChunks(chunks, received);
  // Every WebAssembly file begins with "\0asm"; a server's page of text does not.
  if (bytes[0] !== 0 || bytes[1] !== 0x61 || bytes[2] !== 0x73 || bytes[3] !== 0x6d) {
    const type = response.headers.get('Content-Type') || 'no type';
    throw new LoadFailure(`${WASM} is not the game's program: the site sent something else` +
      ` (${type}, ${received} bytes). The site is set up wrongly or is missing the game's files.`);
  }
  return bytes;
}

// Emscripten's hook for making the instance: our own download, so that it can show its
// progress and say plainly what went wrong. The game is ready once the page is set up too.
function instantiateWasm(imports, receiveInstance) {
  const made = downloadWasm()
    .then(bytes => WebAssembly.instantiate(bytes, imports).catch(error => {
      if (/Content.Security.Policy/i.test(error.message)) {
        throw new LoadFailure('the site\'s Content-Security-Policy does not let WebAssembly' +
          ' run here. The site must allow \'wasm-unsafe-eval\' in its script-src.');
      }
      throw new LoadFailure(`${WASM} is damaged or incomplete (${error.message}).` +
        ' Reload the page; if it goes on, the site\'s copy of the game is broken.');
    }));
  Promise.all([made, pageReady])
    .then(([result]) => receiveInstance(result.instance, result.module))
    .catch(failedToLoad);
  return {};
}

function firstFrame() {
  phase = 'playing';
  allowListeners();
  document.documentElement.classList.add('started');
  performance.mark('pipstorm-first-frame');
  drawn();
}

// An error while the game plays stops it only if its loop no longer runs; one from the page's
// own controls leaves it playing.
function checkStillPlaying() {
  const before = passes;
  setTimeout(() => {
    if (phase !== 'playing') {
      return;
    }
    if (document.visibilityState !== 'visible') {
      document.addEventListener('visibilitychange', checkStillPlaying, {once: true});
    } else if (waiting()) {
      checkStillPlaying();
    } else if (passes === before) {
      fail('The game stopped because of an error inside it. Reload the page to play again.');
    }
  }, STOPPED_MS);
}

function watchErrors() {
  const onError = event => {
    const error = event.error || event.reason;
    if (phase === 'loading' && event.filename && event.filename.endsWith('/' + SCRIPT)) {
      fail(`The game could not be loaded: ${SCRIPT} is damaged or incomplete` +
        ` (${event.message}). Reload the page; if it goes on, the site's copy of the game is broken.`);
    } else if (phase === 'playing') {
      checkStillPlaying();
    } else if (phase === 'loading' && error instanceof WebAssembly.RuntimeError) {
      fail('The game stopped because of an error inside it while starting.', String(error));
    }
  };
  window.addEventListener('error', onError);
  window.addEventListener('unhandledrejection', onError);
}

function cannotRun() {
  if (!SCRIPT || !WASM) {
    return 'The game cannot start: its page does not name the game\'s files. The site\'s copy' +
      ' of the game is broken.';
  }
  if (location.protocol === 'file:') {
    return 'The game cannot start from a file opened directly (file://): browsers do not run' +
      ' its program from there. Serve the folder with make play-web, or any web server, and' +
      ' open the http:// address it gives.';
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    return 'This browser cannot run the game: it has no WebAssembly. Every current browser' +
      ' has it: update this one, or try another. (Some locked-down or strict privacy modes' +
      ' turn it off.)';
  }
  return '';
}

// What Emscripten's Module needs to load the game and watch it play, given the page's own
// answers: firstFrame() once the game's first frame is drawn, ended() after the game's end,
// and paused(), whether its loop waits on purpose.
export function loadingCalls({firstFrame: onFirstFrame, ended, paused}) {
  waiting = paused;
  drawn = onFirstFrame;
  return {
    instantiateWasm,
    onRuntimeInitialized: () => settle(),
    onAbort: what => fail('The game stopped because of an error inside it. Reload the page' +
      ' to play again.', 'Aborted(' + what + ')'),
    postMainLoop: () => {
      if (++passes === 1) {
        firstFrame();
      }
    },
    onGameEnded: () => {
      phase = 'ended';
      ended();
    },
  };
}

// Runs the game's program, loaded and waiting since loadGame's promise settled.
export function runGame() {
  if (phase === 'loading' && !ran) {
    ran = true;
    window.Module.callMain([]);
  }
}

// After the game's end, a fresh one in the program already loaded: no file is fetched again.
export function runAgain() {
  if (phase === 'ended') {
    phase = 'playing';
    window.Module._playAgain();
  }
}

// Loads the game into Emscripten's Module, which the page has set up with loadingCalls, once
// `ready` has settled, the page's own set-up; the program waits for runGame(). Returns a
// promise settled once the game is ready to run or cannot run.
export function loadGame(ready = Promise.resolve()) {
  pageReady = ready;
  document.documentElement.classList.add('scripted');
  late.hidden = true;
  const settled = new Promise(resolve => {
    settle = resolve;
  });
  const reason = cannotRun();
  if (reason) {
    fail(reason, '', false);
    return settled;
  }
  // The browser runs this script once the stylesheet before it has come, or failed to.
  const style = document.querySelector('link[rel=stylesheet]');
  if (style && !getComputedStyle(document.documentElement).getPropertyValue('--style-loaded')) {
    whyMissing(style.getAttribute('href'), 'take as a stylesheet').then(why =>
      fail('The page could not be loaded whole: ' + why));
    return settled;
  }
  watchErrors();

  const script = document.createElement('script');
  try {
    script.src = scriptUrl(SCRIPT);
  } catch (error) {
    if (!refusedAsUntrusted(error)) {
      throw error;
    }
    fail('The game cannot run here: the site\'s Content-Security-Policy requires Trusted' +
      ' Types and allows no policy named pipstorm, so the page may not load the game\'s' +
      ' script. The site must add pipstorm to its trusted-types directive.', String(error), false);
    return settled;
  }
  script.addEventListener('error', () => whyMissing(SCRIPT).then(why =>
    fail('The game could not be loaded: ' + why)));
  refuseUnloadListeners();
  document.body.append(script);
  return settled;
}
