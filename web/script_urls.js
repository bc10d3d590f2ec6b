// SPDX-FileCopyrightText: 2026 The Pipstorm authors
// SPDX-License-Identifier: MIT

// The addresses of the scripts the page starts itself (the game's script, the service worker),
// as a site whose Content-Security-Policy requires Trusted Types (require-trusted-types-for
// 'script') accepts them: through one policy that lets through scripts of the page's own
// folder and nothing else.

const OWN_SCRIPT = /^[\w.-]+\.js$/; // a file beside the page: no scheme, host or folder

let policy; // undefined until asked for, then the policy or null

function scriptPolicy() {
  if (policy === undefined) {
    policy = null;
    try {
      policy = window.trustedTypes?.createPolicy('pipstorm', {
        createScriptURL: url => {
          if (!OWN_SCRIPT.test(url)) {
            throw new TypeError(`${url} is not one of the page's scripts`);
          }
          return url;
        },
      }) ?? null;
    } catch {
      // The site names the policies it allows, and not this one: where it requires them, the
      // plain address is refused where it is set, and the page says why.
    }
  }
  return policy;
}

// `url` as a script's address: trusted where the browser has Trusted Types, else as it is.
export function scriptUrl(url) {
  const trusted = scriptPolicy();
  return trusted ? trusted.createScriptURL(url) : url;
}

// Whether an error is a browser's refusal of a plain script address that the site's policy
// requires trusted.
export function refusedAsUntrusted(error) {
  return error instanceof TypeError && /TrustedScriptURL|Trusted ?Types?/i.test(error.message);
}
