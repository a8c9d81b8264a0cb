// The page around the player: the canvas, the menu bar as HTML, mouse, touch, keyboard and
// gamepad as the engine's input, Web Audio fed by the mixer, the game shipped with the page or
// picked from the reader's disk, and with ?test=1 the hooks window.qvplayTest.
'use strict';
(function () {
  const kRate = 44100;
  const kWidth = 640;
  const kHeight = 480;
  const kLongPressMs = 500;
  const kSwipePixels = 80;
  const kStillPixels = 16;  // a press that moves less stays a press
  const params = new URLSearchParams(location.search);
  const testing = params.get('test') === '1';

  const canvas = document.getElementById('picture');
  const context2d = canvas.getContext('2d');
  const image = context2d.createImageData(kWidth, kHeight);
  const menuBar = document.getElementById('menu');
  const notice = document.getElementById('notice');
  let picture = null;  // {address, changed}: the engine's picture and its changed flag
  let steps = 1;
  let free = false;

  const call = (name, ...args) => Module['_' + name](...args);
  const say = (text) => {
    notice.textContent = text;
    notice.hidden = text === '';
  };

  // --- the picture ---------------------------------------------------------------------------

  function memory16() { return new Uint16Array(Module['wasmMemory'].buffer); }
  function memory32() { return new Int32Array(Module['wasmMemory'].buffer); }

  function draw() {
    if (picture !== null && Atomics.exchange(memory32(), picture.changed >> 2, 0) !== 0) {
      const pixels = memory16().subarray(picture.address >> 1, (picture.address >> 1) + kWidth * kHeight);
      const out = image.data;
      for (let i = 0, o = 0; i < pixels.length; ++i, o += 4) {
        const p = pixels[i];
        const r = p >> 11;
        const g = (p >> 5) & 63;
        const b = p & 31;
        out[o] = (r << 3) | (r >> 2);
        out[o + 1] = (g << 2) | (g >> 4);
        out[o + 2] = (b << 3) | (b >> 2);
        out[o + 3] = 255;
      }
      context2d.putImageData(image, 0, 0);
    }
    pollGamepad();
    requestAnimationFrame(draw);
  }

  // Whole steps of 640x480 that fit the page, or any size with free scaling; crisp at whole steps.
  function layout() {
    const room = Math.min(innerWidth / kWidth, (innerHeight - menuBar.offsetHeight) / kHeight);
    // Full screen fills the screen in whole steps unless the picture scales freely.
    const wanted = document.fullscreenElement ? Math.floor(room) : Math.min(steps, Math.floor(room));
    const scale = free ? Math.max(room, 0.25) : Math.max(1, wanted);
    canvas.style.width = Math.floor(kWidth * scale) + 'px';
    canvas.style.height = Math.floor(kHeight * scale) + 'px';
    canvas.style.imageRendering = Number.isInteger(scale) ? 'pixelated' : 'auto';
  }
  addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  // --- the menu bar --------------------------------------------------------------------------

  // One drop-down is open at a time; a submenu opens inside it, below its item. A new bar (a
  // check mark turned over) keeps what was open.
  let openMenu = null;
  let openSubmenus = new Set();  // their paths of labels
  let lastMenu = '';
  function closeMenu() {
    if (openMenu !== null) openMenu.hidden = true;
    openMenu = null;
    openSubmenus = new Set();
  }
  function label(text) { return text.replace(/&(.)/g, '$1'); }
  function commandButton(item, text) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.disabled = !item.enabled;
    button.dataset.id = item.id;
    button.addEventListener('click', () => {
      closeMenu();
      call('qv_web_command', item.id);
    });
    return button;
  }
  function buildItems(list, items, path) {
    for (const item of items) {
      const li = document.createElement('li');
      if (item.text === '') {
        li.className = 'separator';
      } else if (item.children.length > 0) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = '\u3000' + label(item.text) + ' ▸';
        button.setAttribute('aria-haspopup', 'true');
        const sub = document.createElement('ul');
        const key = path + '/' + item.text;
        sub.className = 'submenu';
        sub.hidden = !openSubmenus.has(key);
        buildItems(sub, item.children, key);
        button.addEventListener('click', () => {
          sub.hidden = !sub.hidden;
          if (sub.hidden) openSubmenus.delete(key); else openSubmenus.add(key);
          const first = sub.querySelector('button:not([disabled])');
          if (!sub.hidden && first) first.focus();
        });
        li.append(button, sub);
      } else {
        const mark = item.checked ? (item.radio ? '● ' : '✓ ') : '\u3000';
        li.appendChild(commandButton(item, mark + label(item.text)));
      }
      list.appendChild(li);
    }
  }
  function setMenu(items) {
    const text = JSON.stringify(items);
    if (text === lastMenu) return;
    lastMenu = text;
    const openIndex = openMenu === null ? -1 : Array.from(menuBar.children).findIndex(
        (holder) => holder.contains(openMenu));
    openMenu = null;
    menuBar.textContent = '';
    for (const [index, top] of items.entries()) {
      const holder = document.createElement('div');
      holder.className = 'drop';
      if (top.children.length === 0) {
        holder.appendChild(commandButton(top, label(top.text)));
        menuBar.appendChild(holder);
        continue;
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label(top.text);
      button.setAttribute('aria-haspopup', 'true');
      const list = document.createElement('ul');
      list.hidden = index !== openIndex;
      if (!list.hidden) openMenu = list;
      buildItems(list, top.children, top.text);
      button.addEventListener('click', () => {
        const wasOpen = openMenu === list;
        closeMenu();
        if (!wasOpen) {
          list.hidden = false;
          openMenu = list;
          const first = list.querySelector('button:not([disabled])');
          if (first) first.focus();
        }
      });
      holder.append(button, list);
      menuBar.appendChild(holder);
    }
    layout();
  }
  document.addEventListener('pointerdown', (event) => {
    if (openMenu !== null && !menuBar.contains(event.target)) closeMenu();
  });

  // The keyboard in the bar: Left and Right between the top items (from inside a drop-down too),
  // Up and Down within the open list, Right into a submenu and Left out of it, Enter acts (a
  // button's own), Esc closes the drop-down and, on the bar, gives the keys back to the game.
  const usable = (list) => Array.from(list.querySelectorAll(':scope > li > button:not([disabled])'));
  function topButtons() { return Array.from(menuBar.children, (holder) => holder.firstElementChild); }
  function moveTop(from, by) {
    const tops = topButtons();
    const holder = Array.from(menuBar.children).find((h) => h.contains(from));
    const next = tops[(tops.indexOf(holder.firstElementChild) + by + tops.length) % tops.length];
    const wasOpen = openMenu !== null;
    closeMenu();
    if (wasOpen && next.getAttribute('aria-haspopup')) next.click(); else next.focus();
  }
  menuBar.addEventListener('keydown', (e) => {
    const focused = document.activeElement;
    if (!menuBar.contains(focused)) return;
    const list = focused.closest('ul');
    const isTop = list === null;
    let handled = true;
    if (e.key === 'Escape') {
      // First back to the bar, then out of it.
      const top = Array.from(menuBar.children).find((h) => h.contains(focused)).firstElementChild;
      closeMenu();
      if (isTop) focused.blur(); else top.focus();
    } else if (isTop && e.key === 'ArrowDown' && focused.getAttribute('aria-haspopup')) {
      const drop = focused.nextElementSibling;
      if (drop.hidden) {
        focused.click();
      } else if (usable(drop)[0]) {
        usable(drop)[0].focus();
      }
    } else if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      if (isTop) return;
      const items = usable(list);
      const index = items.indexOf(focused);
      items[(index + (e.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length].focus();
    } else if (e.key === 'ArrowRight' && focused.getAttribute('aria-haspopup') && !isTop) {
      const sub = focused.nextElementSibling;
      if (sub.hidden) focused.click();
      const first = usable(sub)[0];
      if (first) first.focus();
    } else if (e.key === 'ArrowLeft' && list !== null && list.classList.contains('submenu')) {
      const owner = list.previousElementSibling;
      owner.click();
      owner.focus();
    } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      moveTop(focused, e.key === 'ArrowRight' ? 1 : -1);
    } else {
      handled = false;
    }
    if (handled) e.preventDefault();
  });

  // --- input ---------------------------------------------------------------------------------

  function at(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((clientX - box.left) * kWidth / box.width),
            Math.floor((clientY - box.top) * kHeight / box.height)];
  }
  canvas.addEventListener('mousemove', (e) => call('qv_web_move', ...at(e.clientX, e.clientY)));
  canvas.addEventListener('mousedown', (e) => {
    startAudio();
    if (e.button === 0) call('qv_web_left_down', ...at(e.clientX, e.clientY));
    if (e.button === 1) e.preventDefault();  // the middle button is the engine's, not a scroll
  });
  canvas.addEventListener('mouseup', (e) => {
    if (e.button === 0) call('qv_web_left_up', ...at(e.clientX, e.clientY));
    if (e.button === 1) call('qv_web_middle_up', ...at(e.clientX, e.clientY));
    if (e.button === 2) call('qv_web_right_up', ...at(e.clientX, e.clientY));
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (e.deltaY !== 0) call('qv_web_wheel', e.deltaY < 0 ? 120 : -120);
  }, {passive: false});

  // A tap is a left click; a long press or a two-finger tap the right click; a swipe down the
  // wheel turned towards the backlog.
  let touch = null;
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();
    startAudio();
    const t = e.touches[0];
    if (touch === null) {
      touch = {start: at(t.clientX, t.clientY), last: at(t.clientX, t.clientY), fingers: 1, done: false};
      touch.timer = setTimeout(() => {
        if (touch !== null && !touch.done) {
          touch.done = true;
          call('qv_web_right_up', ...touch.start);
        }
      }, kLongPressMs);
    }
    touch.fingers = Math.max(touch.fingers, e.touches.length);
  }, {passive: false});
  canvas.addEventListener('touchmove', (e) => {
    e.preventDefault();
    if (touch === null) return;
    touch.last = at(e.touches[0].clientX, e.touches[0].clientY);
    // A finger that has moved is dragging: it is no long press however slowly it goes.
    const moved = Math.hypot(touch.last[0] - touch.start[0], touch.last[1] - touch.start[1]);
    if (moved >= kStillPixels) clearTimeout(touch.timer);
  }, {passive: false});
  canvas.addEventListener('touchend', (e) => {
    e.preventDefault();
    if (touch === null || e.touches.length > 0) return;
    const t = touch;
    touch = null;
    clearTimeout(t.timer);
    if (t.done) return;
    if (t.fingers >= 2) {
      call('qv_web_right_up', ...t.start);
    } else if (t.last[1] - t.start[1] >= kSwipePixels) {
      call('qv_web_wheel', 120);
    } else {
      call('qv_web_move', ...t.start);
      call('qv_web_left_down', ...t.start);
      call('qv_web_left_up', ...t.start);
    }
  }, {passive: false});

  function key(e, down) {
    if (picture === null || menuBar.contains(document.activeElement)) return;
    if (down) startAudio();
    const engines = Module['ccall']('qv_web_key', 'number', ['string', 'number', 'number', 'number'],
                                    [e.key, e.shiftKey ? 1 : 0, e.altKey ? 1 : 0, down ? 1 : 0]);
    if (engines !== 0) e.preventDefault();
  }
  addEventListener('keydown', (e) => key(e, true));
  addEventListener('keyup', (e) => key(e, false));
  document.addEventListener('visibilitychange', () => {
    if (picture !== null) call('qv_web_activate', document.hidden ? 0 : 1);
  });

  // The first gamepad: its left stick or pad as the axes, its first four buttons.
  let lastPad = '';
  function pollGamepad() {
    if (picture === null || !navigator.getGamepads) return;
    const pad = Array.from(navigator.getGamepads()).find((p) => p !== null);
    const axis = (value, low, high) => low ? 0 : high ? 65535 : Math.round((value + 1) * 32767.5);
    const held = (i) => pad.buttons[i] !== undefined && pad.buttons[i].pressed;
    let reading = [0, 32767, 32767, 0];
    if (pad) {
      let buttons = 0;
      for (let i = 0; i < 4; ++i) if (held(i)) buttons |= 1 << i;
      reading = [1, axis(pad.axes[0] || 0, held(14), held(15)), axis(pad.axes[1] || 0, held(12), held(13)),
                 buttons];
    }
    const text = reading.join(',');
    if (text !== lastPad) {
      lastPad = text;
      call('qv_web_joystick', ...reading);
    }
  }

  // --- sound ---------------------------------------------------------------------------------

  let audio = null;
  let nextFrame = 0;  // where the next buffer starts on the context's clock, in frames
  let playing = new Set();
  const played = [];  // every buffer the mixer gave, for qvplayTest.playedWav
  const joins = {buffers: 0, gaps: 0, underruns: 0};  // for qvplayTest.audioJoins
  function startAudio() {
    if (audio === null) audio = new AudioContext({sampleRate: kRate});
    if (audio.state !== 'running') audio.resume();
  }
  // Buffers follow each other exactly on the context's clock, so their joins make no gap.
  function queueAudio(samples, frames, generation) {
    if (testing) played.push(samples);
    if (audio === null) audio = new AudioContext({sampleRate: kRate});
    const buffer = audio.createBuffer(2, frames, kRate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    for (let i = 0; i < frames; ++i) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    // Whole frames on the context's clock: a join in seconds would drift by rounding.
    const earliest = Math.ceil((audio.currentTime + 0.02) * kRate);
    const start = Math.max(nextFrame, earliest);
    if (testing && nextFrame !== 0) {
      ++joins.buffers;
      if (start !== nextFrame) {
        ++joins.gaps;
        if (!document.hidden) ++joins.underruns;
      }
    }
    source.start(start / kRate);
    nextFrame = start + frames;
    playing.add(source);
    source.onended = () => {
      if (!playing.delete(source)) return;
      call('qv_web_audio_done', generation, frames);
    };
  }
  function resetAudio() {
    const stopped = playing;
    playing = new Set();
    for (const source of stopped) source.stop();
    nextFrame = 0;
  }
  function wav() {
    let count = 0;
    for (const part of played) count += part.length;
    const bytes = new DataView(new ArrayBuffer(44 + 2 * count));
    const text = (at, s) => { for (let i = 0; i < s.length; ++i) bytes.setUint8(at + i, s.charCodeAt(i)); };
    text(0, 'RIFF');
    bytes.setUint32(4, 36 + 2 * count, true);
    text(8, 'WAVEfmt ');
    bytes.setUint32(16, 16, true);
    bytes.setUint16(20, 1, true);
    bytes.setUint16(22, 2, true);
    bytes.setUint32(24, kRate, true);
    bytes.setUint32(28, kRate * 4, true);
    bytes.setUint16(32, 4, true);
    bytes.setUint16(34, 16, true);
    text(36, 'data');
    bytes.setUint32(40, 2 * count, true);
    let o = 44;
    for (const part of played) for (const s of part) { bytes.setInt16(o, s, true); o += 2; }
    return new Uint8Array(bytes.buffer);
  }

  // --- what the engine calls -----------------------------------------------------------------

  window.qvPage = {
    attach(address, changed) { picture = {address, changed}; },
    title(text) { document.title = text; },
    notice(text) { say(text.startsWith('qvplay: ') ? text.substring(8) : text); },
    show() { say(''); canvas.hidden = false; layout(); },
    menu: setMenu,
    messageBox(text, caption, okCancel) {
      const message = caption + '\n\n' + text;
      if (okCancel) return confirm(message);
      alert(message);
      return true;
    },
    fullScreen(enter) {
      if (enter) {
        if (!document.fullscreenEnabled) return false;
        document.documentElement.requestFullscreen().catch(() => {});
        return true;
      }
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      return true;
    },
    scale(newSteps, newFree) {
      steps = newSteps;
      free = newFree !== 0;
      layout();
    },
    queueAudio,
    resetAudio,
  };
  if (testing) {
    window.qvplayTest = {
      menu(id) { call('qv_web_command', id); },
      playedWav: wav,
      audioJoins() { return Object.assign({}, joins); },
    };
  }

  // --- the game ------------------------------------------------------------------------------

  function writeFile(path, bytes) {
    const parts = path.split('/').filter((p) => p !== '');
    let folder = '';
    for (const part of parts.slice(0, -1)) {
      folder += '/' + part;
      try { Module['FS'].mkdir(folder); } catch (e) { /* there already */ }
    }
    Module['FS'].writeFile('/' + parts.join('/'), bytes);
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  function play(gameDir) {
    document.getElementById('start').hidden = true;
    say('');
    Module['callMain']([gameDir]);
  }

  async function playShipped() {
    const listing = await (await fetch('game/game.json')).json();
    say('Loading the game…');
    for (const file of listing.files) writeFile('/game/' + file, await fetchBytes('game/' + file));
    play('/game');
  }

  // A folder from the reader's disk, read here and never sent anywhere.
  async function playPicked(files) {
    if (files.length === 0) return;
    say('Reading the folder…');
    const root = files[0].webkitRelativePath.split('/')[0];
    for (const file of files) {
      writeFile('/picked/' + file.webkitRelativePath, new Uint8Array(await file.arrayBuffer()));
    }
    play('/picked/' + root);
  }

  // The saves as a zip file, and back: an import reloads the page, which plays with them.
  document.getElementById('export-saves').addEventListener('click', () => window.qvSaves.download());
  const importer = document.getElementById('import-saves');
  importer.addEventListener('change', async () => {
    if (importer.files.length === 0) return;
    try {
      const count = await window.qvSaves.importZip(await importer.files[0].arrayBuffer());
      say(`Imported ${count} files of saves.`);
      location.reload();
    } catch (e) {
      say('The saves were not imported: ' + e.message);
    }
  });

  Module['print'] = (text) => console.log(text);
  Module['printErr'] = (text) => {
    console.warn(text);
    if (text.startsWith('qvplay: ')) say(text.substring(8));
  };
  Module['onExit'] = () => { picture = null; };
  Module['onRuntimeInitialized'] = async () => {
    await fetchBytes('ipag.ttf').then((bytes) =>
        writeFile('/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf', bytes));
    const picker = document.getElementById('folder');
    picker.addEventListener('change', () => playPicked(Array.from(picker.files)).catch((e) => say(String(e))));
    if (params.get('pick') === '1') {
      document.getElementById('start').hidden = false;
      say('');
      return;
    }
    playShipped().catch((e) => {
      document.getElementById('start').hidden = false;
      say('No game came with this page (' + e.message + '): pick a game folder.');
    });
  };
  requestAnimationFrame(draw);
  layout();
})();
