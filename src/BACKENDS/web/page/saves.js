// The saves folder of the page (every game's saves, global data and System.ini in the browser's
// storage) exported as one zip file and imported from one: stored entries on export; stored or
// deflated ones on import, whose names may not leave the folder.
'use strict';
(function () {
  const kRoot = '/saves/qvplay';

  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  // Every file under the folder, as [name relative to it, bytes].
  function filesUnder(fs, folder, prefix, out) {
    for (const name of fs.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      if (fs.isDir(fs.stat(path).mode)) {
        filesUnder(fs, path, prefix + name + '/', out);
      } else {
        out.push([prefix + name, fs.readFile(path)]);
      }
    }
    return out;
  }

  function zip(files) {
    const encoder = new TextEncoder();
    const parts = [];
    const central = [];
    let offset = 0;
    for (const [name, bytes] of files) {
      const nameBytes = encoder.encode(name);
      const crc = crc32(bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034B50, true);
      local.setUint16(4, 20, true);
      local.setUint16(6, 0x0800, true);  // UTF-8 names
      local.setUint32(14, crc, true);
      local.setUint32(18, bytes.length, true);
      local.setUint32(22, bytes.length, true);
      local.setUint16(26, nameBytes.length, true);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014B50, true);
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, bytes.length, true);
      entry.setUint32(24, bytes.length, true);
      entry.setUint16(28, nameBytes.length, true);
      entry.setUint32(42, offset, true);
      parts.push(new Uint8Array(local.buffer), nameBytes, bytes);
      central.push(new Uint8Array(entry.buffer), nameBytes);
      offset += 30 + nameBytes.length + bytes.length;
    }
    const size = central.reduce((n, p) => n + p.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054B50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, new Uint8Array(end.buffer)], {type: 'application/zip'});
  }

  // A name inside the folder: relative, without empty, '.' or '..' parts.
  function safeName(name) {
    const parts = name.split('/');
    return parts.length > 0 && parts.every((p) => p !== '' && p !== '.' && p !== '..' && !p.includes('\\'));
  }

  async function unzip(buffer) {
    const view = new DataView(buffer);
    let end = buffer.byteLength - 22;
    while (end >= 0 && view.getUint32(end, true) !== 0x06054B50) --end;
    if (end < 0) throw new Error('not a zip file');
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const decoder = new TextDecoder();
    const files = [];
    for (let i = 0; i < count; ++i) {
      if (view.getUint32(at, true) !== 0x02014B50) throw new Error('a damaged zip file');
      const method = view.getUint16(at + 10, true);
      const stored = view.getUint32(at + 20, true);
      const nameLength = view.getUint16(at + 28, true);
      const extra = view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      const name = decoder.decode(new Uint8Array(buffer, at + 46, nameLength));
      at += 46 + nameLength + extra;
      if (name.endsWith('/')) continue;
      if (!safeName(name)) throw new Error(`the zip names a file outside the saves: ${name}`);
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      let bytes = new Uint8Array(buffer.slice(start, start + stored));
      if (method === 8) {
        const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
        bytes = new Uint8Array(await new Response(stream).arrayBuffer());
      } else if (method !== 0) {
        throw new Error(`${name} is packed in a way this page cannot read`);
      }
      files.push([name, bytes]);
    }
    return files;
  }

  window.qvSaves = {
    // The saves folder as a zip file.
    exportZip() {
      const fs = Module['FS'];
      let files = [];
      try { files = filesUnder(fs, kRoot, '', []); } catch (e) { /* no saves yet */ }
      return zip(files);
    },
    // The zip file offered to the reader as a download.
    download() {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(window.qvSaves.exportZip());
      link.download = 'qvplay-saves.zip';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    },
    // Writes the zip's files into the saves folder; the page then reloads to play with them.
    async importZip(buffer) {
      const fs = Module['FS'];
      const files = await unzip(buffer);
      for (const [name, bytes] of files) {
        let folder = kRoot;
        try { fs.mkdir(folder); } catch (e) { /* there already */ }
        for (const part of name.split('/').slice(0, -1)) {
          folder += '/' + part;
          try { fs.mkdir(folder); } catch (e) { /* there already */ }
        }
        fs.writeFile(kRoot + '/' + name, bytes);
      }
      await new Promise((resolve, reject) => fs.syncfs(false, (e) => (e ? reject(e) : resolve())));
      return files.length;
    },
  };
})();
