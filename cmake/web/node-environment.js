// Gives a program run under node the environment of its process, as a native program has it.
// The runtime stores each variable byte by byte from its character codes, so a name and value go
// in as the bytes of their UTF-8.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof ENV === 'undefined') return;  // a program that reads no environment
  const bytes = (text) => String.fromCharCode.apply(null, Buffer.from(text, 'utf8'));
  for (const name in process.env) ENV[bytes(name)] = bytes(process.env[name]);
});
