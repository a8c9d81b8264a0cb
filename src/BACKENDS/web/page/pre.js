// Runs inside the player's module before main: the saves folder in the browser's IndexedDB
// (loaded before the game starts, written back soon after each file the player closes or
// renames there) and the environment that points the player's data folder at it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/saves';
  ENV['HOME'] = '/saves';
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) err('qvplay: the saved games cannot be read from the browser: ' + error);
    removeRunDependency('saves');
  });
  let pending = null;
  const persist = function () {
    if (pending !== null) return;
    pending = setTimeout(function () {
      pending = null;
      FS.syncfs(false, function (error) {
        if (error) err('qvplay: the saved games cannot be written to the browser: ' + error);
      });
    }, 100);
  };
  const inSaves = (path) => typeof path === 'string' && path.startsWith('/saves/');
  const close = FS.close;
  FS.close = function (stream) {
    const result = close.apply(this, arguments);
    if (inSaves(stream.path) && (stream.flags & 3) !== 0) persist();
    return result;
  };
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    if (inSaves(from) || inSaves(to)) persist();
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (path) {
    const result = unlink.apply(this, arguments);
    if (inSaves(path)) persist();
    return result;
  };
  Module['persistSaves'] = persist;
});
