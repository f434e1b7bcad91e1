/*
 * Holds the GLSL text that GlRenderer::init() links into five pipelines. The mesh pieces carry no
 * "#version" and call one another, so the shared ones must be joined in front of the stage that
 * uses them; the water, quad and ribbon sources are complete stages. Near meshes are lit per pixel
 * and small ones per vertex through the same lit(), while quads and ribbons show their own colour
 * without light or fog. Attribute locations must match the ones GlRenderer sets up, and uniform
 * names the strings init() looks up: a misspelt name gives location -1, not an error.
 */
#pragma once
// GLSL 3.30 sources of the window's pipelines. Implementation header of the GL renderer.

namespace tp::gl_shaders {

// ---- meshes: instanced, one directional light, hemisphere ambient, soft wrap shading, fog ----
// The mesh pipelines are put together from the pieces below, after a "#version" line.

// The vertex stage of both mesh pipelines: reads the instance, applies the fish's fright pose, transforms.
inline constexpr const char* kMeshInstanceCommon = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aPaint;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform int uFish;
uniform vec3 uCamPos;
uniform float uFogDensity;
// params.w holds the highlight colour, 8 bits a channel: r + 256 g + 65536 b (see packHighlight);
// unpacked once per vertex, not per pixel
vec3 highlightOf(float rgb8) {
  float b = floor(rgb8 / 65536.0);
  float rg = rgb8 - b * 65536.0;
  float g = floor(rg / 256.0);
  return vec3(rg - g * 256.0, g, b) / 255.0;
}
void meshVertex(out vec4 world, out vec3 n, out vec4 color, out vec4 params) {
  mat4 M = mat4(iM0, iM1, iM2, iM3);
  color = iColor;
  params = iParams;
  vec3 p = aPos;
  if (uFish == 1 && params.z > 0.0) {
    // fright: the face squashes back and flat, the eyes bulge
    float w = params.z;
    float t = clamp((p.z - 0.05) / 0.45, 0.0, 1.0);
    p.y *= 1.0 - 0.28 * w * t;
    p.x *= 1.0 + 0.22 * w * t;
    p.z -= 0.07 * w * t;
    if (aPaint > 0.5 && aPaint < 2.5) p.x *= 1.0 + 0.25 * w;
  }
  vec3 s2 = vec3(dot(M[0].xyz, M[0].xyz), dot(M[1].xyz, M[1].xyz), dot(M[2].xyz, M[2].xyz));
  n = normalize(mat3(M) * (aNormal / max(s2, vec3(1e-8))));
  world = M * vec4(p, 1.0);
}
// across a small mesh fog barely changes, so small meshes work it out per vertex
float fogAt(vec3 world) { return 1.0 - exp(-uFogDensity * length(uCamPos - world)); }
)";

// The painted details (fish eyes, shaded rims) and the grey of things below the grey height.
inline constexpr const char* kMeshPaint = R"(
vec3 paintedBase(vec3 body, float paint) {
  if (paint > 0.5 && paint < 1.5) return vec3(0.97);
  if (paint > 1.5 && paint < 2.5) return vec3(0.07, 0.09, 0.16);
  if (paint > 2.5) return body * 0.78;
  return body;
}
vec3 greyOf(vec3 base) { return vec3(dot(base, vec3(0.3, 0.59, 0.11))) * 0.8 + 0.12; }
)";

// The light on a surface point; shared by the per-pixel and the per-vertex pipeline.
inline constexpr const char* kMeshLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
// `highlight`: the colour of the light's sheen (highlightOf the instance's params.w)
vec3 lit(vec3 base, vec3 n, vec3 V, vec4 params, vec3 highlight) {
  vec3 L = -uLightDir;
  float wrap = clamp(dot(n, L) * 0.6 + 0.4, 0.0, 1.0);
  vec3 ambient = uAmbient * mix(0.42, 0.62, n.y * 0.5 + 0.5);
  vec3 H = normalize(L + V);
  // powers by squaring: the same curves as pow(x, 40) and pow(x, 3), far cheaper per pixel
  float h = max(dot(n, H), 0.0), h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h32 = h8 * h8 * h8 * h8;
  vec3 spec = highlight * (h32 * h8);
  float r = 1.0 - max(dot(n, V), 0.0);
  float rim = r * r * r * 0.18;
  vec3 col = base * (ambient + uLightColor * wrap * 0.62) + uLightColor * spec + vec3(rim);
  return mix(col, base * 1.1, params.x);
}
)";

// Near meshes: lit per pixel. Outline shells take the same path, pushed out along the normal.
inline constexpr const char* kMeshVertex = R"(
uniform int uOutline;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vParams;
flat out vec3 vHighlight;
out float vPaint;
void main() {
  vec4 world;
  vec3 n;
  meshVertex(world, n, vColor, vParams);
  vHighlight = highlightOf(vParams.w);
  if (uOutline == 1) world.xyz += n * vParams.x;
  vWorld = world.xyz;
  vNormal = n;
  vPaint = aPaint;
  gl_Position = uViewProj * world;
}
)";

// Serves solid meshes, outline shells and glass. An outline returns early with its fogged flat
// colour, because its params.x is a width, which lit() would take as the share of unshaded colour.
// The grey cut comes before the lighting, so grey parts are shaded too. On back faces the normal
// is turned round, which the inner walls of glass need. Glass of alpha 0.2 keeps 0.2 where it is
// seen face-on (edge 0) and gets 0.2 + 0.45 = 0.65 edge-on; the clamp at 0.9 lets a little of what
// is behind show through.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vParams;
flat in vec3 vHighlight;
in float vPaint;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform int uOutline;
uniform int uSeeThrough;
out vec4 fragColor;
void main() {
  // per pixel here: a near mesh may be the whole beach, and fog is not linear across it
  float fog = 1.0 - exp(-uFogDensity * length(uCamPos - vWorld));
  if (uOutline == 1) {
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), 1.0);
    return;
  }
  vec3 base = paintedBase(vColor.rgb, vPaint);
  if (vWorld.y < vParams.y) base = greyOf(base);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 V = normalize(uCamPos - vWorld);
  vec3 col = lit(base, n, V, vParams, vHighlight);
  float alpha = 1.0;
  if (uSeeThrough == 1) {
    // glass: clear where it is looked through, brighter and denser where it is seen edge-on
    float edge = 1.0 - abs(dot(n, V));
    float e2 = edge * edge;
    alpha = clamp(vColor.a + e2 * e2 * 0.45, 0.0, 0.9);
    col += vec3(0.12) * e2;
  }
  fragColor = vec4(mix(col, uFogColor, fog), alpha);
}
)";

// Coarse and tiny meshes (a few dozen pixels across at most): lit per vertex, so a pixel only
// picks its colour. The grey cut stays sharp: both colours travel and the height above the cut
// picks one per pixel.
inline constexpr const char* kMeshFarVertex = R"(
uniform vec3 uFogColor;
out vec3 vLit;
out vec3 vGrey;
out float vAboveGrey;
void main() {
  vec4 world;
  vec3 n;
  vec4 color, params;
  meshVertex(world, n, color, params);
  vec3 V = normalize(uCamPos - world.xyz);
  float fog = fogAt(world.xyz);
  vec3 base = paintedBase(color.rgb, aPaint);
  vec3 highlight = highlightOf(params.w);
  vLit = mix(lit(base, n, V, params, highlight), uFogColor, fog);
  vAboveGrey = world.y - params.y;
  vGrey = params.y > -1e8 ? mix(lit(greyOf(base), n, V, params, highlight), uFogColor, fog) : vLit;
  gl_Position = uViewProj * world;
}
)";

// Chooses between two colours worked out at the vertices. vAboveGrey is interpolated, so the cut
// falls at its true height inside a triangle: with 1 at one end of an edge and -3 at the other it
// reaches zero a quarter of the way along, and pixels beyond that take vGrey. Choosing at the
// vertices instead would smear grey across the triangle. Where params.y is -1e8 or lower, both
// colours are equal and the choice changes nothing. Fog is already mixed into both, and alpha is 1
// because these meshes are drawn with blending off.
inline constexpr const char* kMeshFarFragment = R"(
in vec3 vLit;
in vec3 vGrey;
in float vAboveGrey;
out vec4 fragColor;
void main() { fragColor = vec4(vAboveGrey < 0.0 ? vGrey : vLit, 1.0); }
)";

// ---- water: a divided plane bent by a few travelling waves ----
inline constexpr const char* kWaterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveSpeed;
uniform vec3 uCamPos;
uniform float uFogDensity;
out vec3 vWorld;
out vec3 vNormal;
out float vCrest;
out float vFog;
out vec2 vRipple;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  float t = uTime * uWaveSpeed;
  vec2 d1 = vec2(0.35, 0.12), d2 = vec2(-0.1, 0.45), d3 = vec2(0.7, 0.6);
  float p1 = dot(world.xz, d1) + t * 1.1, p2 = dot(world.xz, d2) + t * 0.8, p3 = dot(world.xz, d3) + t * 1.7;
  float h = uWaveHeight;
  float y = h * (0.55 * sin(p1) + 0.3 * sin(p2) + 0.15 * sin(p3));
  vec2 slope = h * (0.55 * cos(p1) * d1 + 0.3 * cos(p2) * d2 + 0.15 * cos(p3) * d3);
  world.y += y;
  vWorld = world.xyz;
  vNormal = normalize(vec3(-slope.x, 1.0, -slope.y));
  vCrest = h > 0.0 ? y / h : 0.0;
  vFog = 1.0 - exp(-uFogDensity * length(uCamPos - world.xyz));
  // the ripples' phases: straight in x and z, bent by slow swells that a vertex samples finely
  vRipple = vec2(world.x * 1.3 + 1.6 * sin(world.z * 0.8 + uTime * 0.6) + uTime * 0.9,
                 world.z * 1.9 + 1.2 * sin(world.x * 0.7 - uTime * 0.5));
  gl_Position = uViewProj * world;
}
)";

// Blends the two water colours by viewing angle. Looking straight down the normal, r is 0 and
// uColor shows alone; at r = 0.5 fresnel is 0.125, so a tenth of uDeep is mixed in; at a grazing
// angle it is 0.8. The exponent of the glint comes from 64 + 16 + 8 + 2 = 90. The glint is also
// added to alpha, otherwise it would fade with the water's transparency, and the sum can pass 1,
// hence the clamp. vCrest runs from -1 to 1 whatever the wave height, so its brightening starts at
// 0.55 of a full crest.
inline constexpr const char* kWaterFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in float vCrest;
in float vFog;
in vec2 vRipple;
uniform vec4 uColor;
uniform vec4 uDeep;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 V = normalize(uCamPos - vWorld);
  float r = 1.0 - max(dot(n, V), 0.0);
  float fresnel = r * r * r;
  vec3 col = mix(uColor.rgb, uDeep.rgb, fresnel * 0.8);
  float alpha = mix(uColor.a, uDeep.a, fresnel);
  vec3 H = normalize(-uLightDir + V);
  // pow(x, 90) by squaring
  float h = max(dot(n, H), 0.0), h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8, h64 = h16 * h16 * h16 * h16;
  float spec = h64 * h16 * h8 * h2 * 1.2;
  // soft bright ripples so a still picture still reads as water
  float ripple = sin(vRipple.x) * sin(vRipple.y);
  col += vec3(0.10, 0.13, 0.13) * smoothstep(0.6, 0.98, ripple);
  col += vec3(0.18) * smoothstep(0.55, 1.0, vCrest);
  col += uLightColor * spec;
  fragColor = vec4(mix(col, uFogColor, vFog), clamp(alpha + spec, 0.0, 1.0));
}
)";

// ---- quads: sprites, blob shadows and particles in authored shapes ----
// (expanded on the CPU: one vertex per corner, see GlRenderer::uploadQuads)
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aShape;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
  vUv = aCorner;
  vColor = aColor;
  vShape = int(aShape + 0.5);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Shapes 0 to 6 are signed distances, negative inside, in the quad's -1 to 1 space. Several stop
// at 0.96 (shape 3 as 0.66 + 0.3, the ring as 0.78 + 0.18), which leaves room for the soft edge.
// fwidth gives the distance change per pixel, so that edge stays about as wide on screen at any
// size; the floor of 1e-4 keeps the two smoothstep limits apart. In shape 4 the shaft reaches up
// to 0.08 and the head starts at 0.06, so they overlap without a seam. Shape 7 has no edge and
// fades from the centre: at half radius alpha is 0.5^1.3, about 0.41.
inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
out vec4 fragColor;
float box(vec2 p, vec2 b) { vec2 d = abs(p) - b; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }
float star5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float ellipse(vec2 p, vec2 r) { return (length(p / r) - 1.0) * min(r.x, r.y); }
float shapeDistance(int s, vec2 p) {
  if (s == 0) return length(p) - 0.96;
  if (s == 1) return abs(length(p) - 0.78) - 0.18;
  if (s == 2) return box(p, vec2(0.96));
  if (s == 3) return box(p, vec2(0.66)) - 0.3;
  if (s == 4) {
    float head = max(dot(vec2(abs(p.x), p.y - 0.96), normalize(vec2(0.9, 0.78))), 0.06 - p.y);
    float shaft = box(p - vec2(0.0, -0.42), vec2(0.3, 0.5));
    return min(head, shaft);
  }
  if (s == 5) return star5(p, 0.96, 0.45);
  if (s == 6) {
    float sole = ellipse(p - vec2(0.0, -0.22), vec2(0.4, 0.62));
    float toes = min(min(length(p - vec2(-0.34, 0.55)) - 0.14, length(p - vec2(-0.1, 0.7)) - 0.15),
                     min(length(p - vec2(0.15, 0.68)) - 0.13, length(p - vec2(0.36, 0.54)) - 0.11));
    return min(sole, toes);
  }
  return 0.0;
}
void main() {
  float alpha;
  if (vShape == 7) {
    float r = length(vUv);
    alpha = pow(clamp(1.0 - r, 0.0, 1.0), 1.3);
  } else {
    float d = shapeDistance(vShape, vUv);
    float aa = max(fwidth(d), 1e-4);
    alpha = 1.0 - smoothstep(-aa, aa, d);
  }
  alpha *= vColor.a;
  if (alpha < 0.004) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

// ---- ribbons: lines and trails, dashed by the band's length coordinate ----
inline constexpr const char* kRibbonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aDash;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vDash;
void main() {
  vColor = aColor;
  vDash = aDash;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// vDash.x is the length coordinate along the band and vDash.y the dashed flag, both interpolated,
// so the vertices of a triangle should carry the same flag. A dash pattern repeats once per unit
// of vDash.x, with the first 0.55 drawn and the remaining 0.45 left out: 2.3 is drawn, 2.7 is
// discarded. The length of a dash in the world therefore depends on how the coordinate was scaled
// when the vertices were made. Discarding drops the pixel altogether, so a gap shows what lies
// behind; an undashed band skips the test and keeps its colour and alpha.
inline constexpr const char* kRibbonFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vDash;
out vec4 fragColor;
void main() {
  if (vDash.y > 0.5 && fract(vDash.x) > 0.55) discard;
  fragColor = vColor;
}
)";

}  // namespace tp::gl_shaders
