// Reads one DWG drawing on standard input and writes it on standard output as ASCII DXF
// of the drawing's own version, with its handles, as LibreDWG's DXF writer gives it.
// Exit status 0 with the DXF text; otherwise 1 (or an abort) with the reason on
// standard error. The drawing database starts one process per file: after an abort
// the WebAssembly module is unusable, and a fresh process also frees its memory.
import { readFileSync, writeSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

// LibreDWG reports the errors it recovered from below this bit; from it on, the drawing is lost.
const DWG_ERR_CRITICAL = 128;

function fail(message) {
    process.stderr.write(message + '\n');
    process.exit(1);
}

const input = readFileSync(0);
if (input.length === 0)
    fail('no DWG data on standard input');

const packageName = '@mlightcad/libredwg-web';
let createModule, wasmFolder;
try {
    ({ createModule } = await import(packageName));
    wasmFolder = fileURLToPath(new URL('../wasm/', import.meta.resolve(packageName)));
} catch {
    fail(`the npm package ${packageName} is not installed beside ${fileURLToPath(import.meta.url)} (npm ci in its folder, or tools/setup.sh)`);
}
const library = await createModule({
    locateFile: (name) => wasmFolder + name,
    // The library's own messages must not mix with the DXF on standard output.
    print: (text) => process.stderr.write(text + '\n'),
    printErr: (text) => process.stderr.write(text + '\n'),
});

library.FS.writeFile('in.dwg', input);
const error = library.dwg_write_dxf('in.dwg', 'out.dxf');
if (error >= DWG_ERR_CRITICAL || !library.FS.analyzePath('out.dxf', false).exists)
    fail(`LibreDWG cannot read this DWG (error code ${error})`);
const dxf = library.FS.readFile('out.dxf');
if (dxf.length === 0)
    fail(`LibreDWG wrote no DXF for this DWG (error code ${error})`);
for (let done = 0; done < dxf.length; )
    done += writeSync(1, dxf, done, dxf.length - done);
