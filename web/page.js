// The page around the game: loading bar, failure message, records kept in
// IndexedDB, the trace for the tests, the upright-phone hint, fullscreen and
// the offline cache. window.skyhop is what a test (or a curious player) reads.
'use strict';

const skyhop = (window.skyhop = {
  state: 'loading', // loading, running or failed
  error: '',
  frame: -1, // the last traced frame
  events: [], // every traced event, with its frame as `f`
  firstFrameMs: null, // since the page started loading
  saves: 0, // completed writes of the records to IndexedDB
  density: window.devicePixelRatio || 1, // canvas pixels per CSS pixel
  stats: () => (skyhop.state === 'running' ? JSON.parse(Module.UTF8ToString(Module._engine_stats())) : null),
  heapBytes: () => (typeof HEAP8 !== 'undefined' ? HEAP8.length : 0),
});

const params = new URLSearchParams(location.search);
const $ = (id) => document.getElementById(id);
const stderrTail = [];

function fail(message) {
  if (skyhop.state === 'failed') return;
  skyhop.state = 'failed';
  skyhop.error = message;
  $('loading').hidden = true;
  $('failure').hidden = false;
  $('failure-text').textContent = message;
  console.error('skyhop: ' + message);
}

// The records folder lives in IndexedDB: read before the game starts,
// written back after every save, one write at a time.
const recordsFolder = '/libsdl';
let syncing = false;
let syncAgain = false;
function persistRecords() {
  if (syncing) {
    syncAgain = true;
    return;
  }
  syncing = true;
  FS.syncfs(false, (err) => {
    syncing = false;
    if (err) console.warn('skyhop: the records could not be stored in this browser', err);
    else skyhop.saves++;
    if (syncAgain) {
      syncAgain = false;
      persistRecords();
    }
  });
}

function traceLine(line) {
  let frame;
  try {
    frame = JSON.parse(line);
  } catch (e) {
    console.log(line);
    return;
  }
  skyhop.frame = frame.f;
  for (const e of frame.events || []) skyhop.events.push(Object.assign({ f: frame.f }, e));
}

var Module = {
  canvas: $('canvas'),
  // ?trace: one JSON line per frame, for the tests; ?launch=P:A launches at once.
  arguments: [].concat(
    params.has('trace') ? ['--trace', '/dev/stdout'] : [],
    params.has('launch') ? ['--launch', params.get('launch')] : [],
  ),
  preRun: [
    () => {
      FS.mkdir(recordsFolder);
      FS.mount(IDBFS, {}, recordsFolder);
      Module.addRunDependency('records');
      FS.syncfs(true, (err) => {
        if (err) console.warn('skyhop: the records could not be read from this browser', err);
        Module.removeRunDependency('records');
      });
    },
  ],
  print: (line) => (params.has('trace') && line.startsWith('{') ? traceLine(line) : console.log(line)),
  printErr: (line) => {
    stderrTail.push(line);
    if (stderrTail.length > 20) stderrTail.shift();
    console.log(line);
  },
  setStatus: (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) $('loading-fill').style.width = (100 * m[1]) / m[2] + '%';
    if (text) $('loading-text').textContent = text.replace(/\s*\(.*\)$/, '…');
  },
  onAbort: (what) => fail(stderrTail.join('\n') || String(what)),
  // Called by the game.
  engineStarted: () => {
    skyhop.state = 'running';
    $('loading').hidden = true;
  },
  engineFirstFrame: () => (skyhop.firstFrameMs = performance.now()),
  engineFailed: (status) => {
    const said = stderrTail.filter((l) => l.startsWith('skyhop:')).join('\n');
    fail(said || stderrTail.join('\n') || 'the game stopped with status ' + status);
  },
  enginePersist: persistRecords,
};

// The denser art set is a package of its own, fetched the first time the
// game asks for it (a canvas of many pixels); once it is in, the game refits
// and swaps its pictures for the sharper ones. Without it (offline, say) the
// half set serves on.
const densePackage = 'skyhop-dense-data.js';
let denseArt = 'absent'; // absent, coming, here or failed
Module.engineDenseArt = () => {
  if (denseArt === 'absent') {
    denseArt = 'coming';
    const remove = Module.removeRunDependency;
    Module.removeRunDependency = (id) => {
      remove(id);
      if (!id.startsWith('datafile_') || !id.endsWith('/skyhop-dense.data')) return;
      Module.removeRunDependency = remove;
      denseArt = 'here';
      Module._engine_art_arrived();
    };
    const script = document.createElement('script');
    script.src = densePackage;
    script.onerror = () => (denseArt = 'failed');
    document.body.appendChild(script);
  }
  return denseArt === 'here' ? 1 : 0;
};
skyhop.denseArt = () => denseArt;

window.addEventListener('error', (e) => {
  if (e.filename && e.filename.endsWith(densePackage)) {
    // The sharper pictures could not be fetched; the game plays on without.
    e.preventDefault();
    denseArt = 'failed';
    console.warn('skyhop: the sharper pictures could not be fetched', e.message);
    return;
  }
  fail(e.message || 'a script failed');
});

// The canvas is drawn at the screen's own density unless frames come slower
// than 30 a second (a weak phone, WebGL drawn in software): then one step
// coarser at a time, down to one pixel per CSS pixel. The game reads the
// density through devicePixelRatio and refits at the resize. ?density=N
// holds it at N, for measuring.
const heldDensity = Number(params.get('density')) || 0;
const screenDensity = heldDensity || window.devicePixelRatio || 1;
let density = screenDensity;
skyhop.density = density;
Object.defineProperty(window, 'devicePixelRatio', { get: () => density, configurable: true });
let judgedAt = 0;
setInterval(() => {
  if (heldDensity) return;
  const s = skyhop.stats();
  // Two seconds of frames at the present density, start-up left out.
  if (!s || s.frames < judgedAt + 60 || s.frames < 90) return;
  judgedAt = s.frames;
  if (s.frameGapMs > 38 && density > 1) {
    density = Math.max(1, density - 1);
    skyhop.density = density;
    window.dispatchEvent(new Event('resize'));
  }
}, 1000);

// Browsers let sound start from the end of a touch, a click or a key, not
// from a touch's start (where the game's sound library asks): the first of
// those unlocks it.
function unlockSound() {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state === 'suspended') context.resume();
}
for (const type of ['touchend', 'mouseup', 'keydown']) {
  document.addEventListener(type, unlockSound, { capture: true, passive: true });
}

// Fullscreen on request, landscape where the browser allows locking it.
$('fullscreen').hidden = !document.fullscreenEnabled;
$('fullscreen').addEventListener('click', () => {
  if (document.fullscreenElement) {
    document.exitFullscreen();
    return;
  }
  document.documentElement
    .requestFullscreen({ navigationUI: 'hide' })
    .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
    .catch(() => {});
});

// Gone for good: the game says goodbye and the records are written back.
window.addEventListener('pagehide', (e) => {
  if (e.persisted || skyhop.state !== 'running') return;
  Module._engine_page_closed();
  persistRecords();
});

// The second visit starts without a network.
if ('serviceWorker' in navigator && !params.has('nocache')) {
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
}
