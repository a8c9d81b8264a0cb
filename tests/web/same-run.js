// Checks that two headless runs of the same game and event file, one native and one under node,
// tell the same story: the same trace line for line (but the lines naming the blit path and the
// run's own folders, and the history's memory, which counts the host's pointers) and the same
// sound, the decoders' rounding (one step) apart.
// Usage: node same-run.js NATIVE_DIR NODE_DIR   (each holding trace.jsonl and sound.wav)
'use strict';
const fs = require('fs');
const path = require('path');

const ownLines = new Set(['blitpath', 'paths']);
const ownFields = {history: ['bytes']};

function traceOf(dir) {
  const lines = fs.readFileSync(path.join(dir, 'trace.jsonl'), 'utf8').split('\n');
  const kept = [];
  for (const line of lines) {
    if (line === '') continue;
    const event = JSON.parse(line);
    if (ownLines.has(event.ev)) continue;
    for (const field of ownFields[event.ev] || []) delete event[field];
    kept.push(JSON.stringify(event));
  }
  return kept;
}

// The samples of a 16-bit PCM WAV file, from its data chunk.
function samplesOf(dir) {
  const bytes = fs.readFileSync(path.join(dir, 'sound.wav'));
  for (let at = 12; at + 8 <= bytes.length;) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString('latin1', at, at + 4) === 'data') {
      const data = bytes.subarray(at + 8, at + 8 + size);
      return new Int16Array(data.buffer, data.byteOffset, data.length >> 1);
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${dir}/sound.wav has no data chunk`);
}

function main() {
  const [native, node] = process.argv.slice(2);
  if (!native || !node) {
    console.error('usage: same-run.js NATIVE_DIR NODE_DIR');
    return 2;
  }
  const failures = [];
  const a = traceOf(native);
  const b = traceOf(node);
  const lines = Math.max(a.length, b.length);
  for (let i = 0; i < lines; ++i) {
    if (a[i] !== b[i]) {
      failures.push(`trace line ${i + 1}: native ${a[i]} / node ${b[i]}`);
      break;
    }
  }
  const x = samplesOf(native);
  const y = samplesOf(node);
  if (x.length !== y.length) failures.push(`sound: ${x.length} samples native, ${y.length} node`);
  for (let i = 0; i < Math.min(x.length, y.length); ++i) {
    if (Math.abs(x[i] - y[i]) > 1) {
      failures.push(`sound: sample ${i} is ${x[i]} native, ${y[i]} node`);
      break;
    }
  }
  for (const failure of failures) console.error(`same-run: ${node}: ${failure}`);
  return failures.length === 0 ? 0 : 1;
}

process.exitCode = main();
