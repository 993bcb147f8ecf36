// Adds the store's records to IndexedDB off the page's main thread (web/shell.js makes the
// records and says when). IndexedDB itself commits a record of a few kilobytes in a millisecond
// or two, but each of its answers to the page (the request's success, the transaction's end) is
// a task of the page's main thread, which a running game keeps busy with its frames: on a slow
// phone each answer waited for a frame to end, and a commit took two frames to be known saved.
// Here nothing else runs, so a commit is in IndexedDB and known so within milliseconds; the
// page hears of it when its thread is free, and that delay no longer counts.
//
// One message per record: { id, record, key, below } adds `record` under `key` (add, never put:
// a key another tab wrote first fails the whole transaction) and, for a base, deletes the
// records under `below`, all in one transaction with strict durability. The answer is
// { id, at } (the time of the commit, on the page's clock: performance.timeOrigin + now) or
// { id, error, taken } (taken: another tab wrote that key first).
'use strict';

let db = null;
let opening = null;
// A fault the browser tests ask for, as a full quota shows it ('throw' | 'abort' | null).
let fault = null;

function open(name) {
  if (!opening) {
    opening = new Promise((resolve, reject) => {
      const request = indexedDB.open(name, 1);
      request.onupgradeneeded = () => request.result.createObjectStore('commits');
      request.onsuccess = () => {
        db = request.result;
        // Another tab's newer build may need the database for an upgrade: let it go.
        db.onversionchange = () => db.close();
        resolve(db);
      };
      request.onerror = () => reject(request.error || new Error('IndexedDB refused'));
    });
  }
  return opening;
}

const now = () => performance.timeOrigin + performance.now();
const reason = (err) => (err && err.name ? err.name + ': ' + err.message : String(err || 'the copy to IndexedDB was aborted'));

function write({ id, record, key, below }) {
  let tx = null;
  try {
    tx = db.transaction('commits', 'readwrite', { durability: 'strict' });
    const log = tx.objectStore('commits');
    if (fault === 'throw') throw new DOMException('the quota is full', 'QuotaExceededError');
    log.add(record, key);
    if (below) log.delete(IDBKeyRange.upperBound(below, true));
    if (fault === 'abort') tx.abort();
    else if (tx.commit) tx.commit();
  } catch (err) {
    try { if (tx) tx.abort(); } catch (e) { /* already over */ }
    postMessage({ id, error: reason(err) });
    return;
  }
  tx.oncomplete = () => postMessage({ id, at: now() });
  tx.onabort = () => postMessage({ id, error: reason(tx.error), taken: !!(tx.error && tx.error.name === 'ConstraintError') });
}

onmessage = (e) => {
  const m = e.data;
  if (m.type === 'fault') {
    fault = m.fault;
    return;
  }
  if (m.type !== 'write') return;
  open(m.name).then(() => write(m), (err) => postMessage({ id: m.id, error: reason(err), closed: true }));
};
