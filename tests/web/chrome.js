// A headless Chromium driven through the DevTools protocol on a pipe (file
// descriptors 3 and 4, one JSON message per NUL-terminated chunk): no
// WebSocket and no npm package needed.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const CHROMIUM = process.env.VARNAK_CHROMIUM || '/usr/bin/chromium';

// The one wait budget of the browser tests: how long a command may go
// unanswered, a page event be awaited or a page state be polled for. Far
// beyond what a loaded machine takes, so that only a page or browser that is
// stuck runs into it and the run fails with a message instead of hanging.
const WAIT_BUDGET_MS = 60_000;
const COMMAND_TIMEOUT_MS = WAIT_BUDGET_MS;
const EVENT_TIMEOUT_MS = WAIT_BUDGET_MS;

// Resolves once check() (which may be async) is true, looking every 50 ms;
// rejects, naming what was awaited, when the budget runs out first.
async function pollUntil(check, what) {
  const deadline = Date.now() + WAIT_BUDGET_MS;
  for (;;) {
    if (await check()) return;
    if (Date.now() > deadline) throw new Error(`timed out after ${WAIT_BUDGET_MS / 1000} s waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

class Chrome {
  static async launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'varnak-chrome-'));
    const args = [
      '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
      '--disable-extensions', '--mute-audio', '--hide-scrollbars', '--force-device-scale-factor=1',
      '--remote-debugging-pipe', `--user-data-dir=${profile}`, 'about:blank',
    ];
    const child = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const chrome = new Chrome(child, profile);
    await chrome.send('Target.setDiscoverTargets', { discover: true });
    return chrome;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = false;
    let buffer = '';
    child.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.dispatch(message);
      }
    });
    child.stderr.on('data', (chunk) => { this.stderr += chunk.toString('utf8'); });
    child.on('exit', (code) => {
      this.exited = true;
      for (const { reject } of this.pending.values()) reject(new Error(`chromium exited (${code}): ${this.stderr.slice(-2000)}`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error('chromium has exited'));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer from chromium within ${COMMAND_TIMEOUT_MS / 1000} s`));
      }, COMMAND_TIMEOUT_MS);
      const settle = (finish) => (value) => { clearTimeout(timer); finish(value); };
      this.pending.set(id, { resolve: settle(resolve), reject: settle(reject), method });
      this.child.stdio[3].write(`${JSON.stringify(message)}\0`);
    });
  }

  // A new tab, with the page, runtime and log domains on.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    this.listeners.push((message) => { if (message.sessionId === sessionId) page.onEvent(message); });
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 1000, deviceScaleFactor: 1, mobile: false });
    return page;
  }

  async close() {
    if (!this.exited) {
      const exited = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(chrome, targetId, sessionId) {
    this.chrome = chrome;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.problems = [];  // uncaught exceptions and console errors, as text
    this.waiters = [];
  }

  send(method, params = {}) { return this.chrome.send(method, params, this.sessionId); }

  onEvent(message) {
    const { method, params } = message;
    if (method === 'Runtime.exceptionThrown') {
      const d = params.exceptionDetails;
      this.problems.push(`exception: ${(d.exception && d.exception.description) || d.text}`);
    } else if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert')) {
      this.problems.push(`console.${params.type}: ${params.args.map((a) => a.value ?? a.description).join(' ')}`);
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      this.problems.push(`log: ${params.entry.text}`);
    }
    this.waiters = this.waiters.filter((waiter) => !(waiter.method === method && (waiter.resolve(params), true)));
  }

  // The parameters of the next event named method; rejects, naming what was
  // awaited, when none comes within timeoutMs.
  waitFor(method, what = method, timeoutMs = EVENT_TIMEOUT_MS) {
    return new Promise((resolve, reject) => {
      const waiter = { method, resolve: null };
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`));
      }, timeoutMs);
      waiter.resolve = (params) => { clearTimeout(timer); resolve(params); };
      this.waiters.push(waiter);
    });
  }

  async goto(url) {
    this.problems = [];
    const loaded = this.waitFor('Page.loadEventFired', `${url} to load`);
    loaded.catch(() => {});  // awaited below; a failed navigation throws first
    const { errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
    await loaded;
  }

  // The value of a JavaScript expression in the page; thrown errors reject.
  async eval(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
    return result.value;
  }

  async mouseMove(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  }

  async key(key, code, keyCode) {
    for (const type of ['keyDown', 'keyUp']) {
      await this.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode });
    }
  }

  // Drags files from disk onto the page and drops them at (x, y), as a user would.
  async dropFiles(x, y, files) {
    const data = { items: [], files, dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await this.send('Input.dispatchDragEvent', { type, x, y, data });
    }
  }

  async setInputFiles(selector, files) {
    const { root } = await this.send('DOM.getDocument');
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    await this.send('DOM.setFileInputFiles', { nodeId, files });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}

module.exports = { Chrome, pollUntil };
