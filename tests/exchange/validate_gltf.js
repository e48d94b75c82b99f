// Runs the Khronos glTF validator over each file named on the command line and fails
// (exit 1) when any report has an error or a warning. Usage:
//   node validate_gltf.js VALIDATOR_MODULE_DIR FILE...
'use strict';
const fs = require('fs');
const path = require('path');

async function main() {
  const [moduleDir, ...files] = process.argv.slice(2);
  if (!moduleDir || files.length === 0) {
    console.error('usage: node validate_gltf.js VALIDATOR_MODULE_DIR FILE...');
    return 2;
  }
  const validator = require(path.resolve(moduleDir));
  let failed = false;
  for (const file of files) {
    const bytes = new Uint8Array(fs.readFileSync(file));
    const report = await validator.validateBytes(bytes, {
      uri: path.basename(file),
      maxIssues: 0,
      // Every buffer must be inside the file: a file named beside it is a fault here.
      externalResourceFunction: (uri) => Promise.reject(new Error('external resource ' + uri)),
    });
    const { numErrors, numWarnings, numInfos, numHints } = report.issues;
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings, ${numInfos} infos, ` +
                `${numHints} hints (validator ${report.validatorVersion})`);
    for (const m of report.issues.messages) {
      if (m.severity <= 1) console.log(`  ${m.code} ${m.pointer || ''}: ${m.message}`);
    }
    if (numErrors > 0 || numWarnings > 0) failed = true;
  }
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(String(e && e.stack || e));
  process.exit(2);
});
