// Renders every label of a ZPL file to PNG offline, as a ZPL printer would print it:
//   node render.js LABELS.zpl WIDTH_MM HEIGHT_MM DOTS_PER_MM OUT_PREFIX
// writes OUT_PREFIX-0.png, OUT_PREFIX-1.png, … and prints how many labels it rendered.
const fs = require("fs");
const { ready } = require("zpl-renderer-js");

async function main() {
  const [input, widthMm, heightMm, dpmm, prefix] = process.argv.slice(2);
  if (!prefix) throw new Error("usage: render.js LABELS.zpl WIDTH_MM HEIGHT_MM DOTS_PER_MM OUT_PREFIX");
  const zpl = fs.readFileSync(input, "latin1");
  const { api } = await ready;
  const labels = await api.zplToBase64MultipleAsync(zpl, Number(widthMm), Number(heightMm), Number(dpmm));
  labels.forEach((png, i) => fs.writeFileSync(`${prefix}-${i}.png`, Buffer.from(png, "base64")));
  console.log(labels.length);
}

main().catch((error) => {
  console.error(`zpl-render: ${error && error.message ? error.message : error}`);
  process.exit(1);
});
