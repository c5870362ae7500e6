/*
 * Turns a seed into the content files of a city and writes them under a content folder.
 * GenerateCity plans the city once and passes that plan to the builders; the scene builders grow
 * trees of Node, which Node::Write turns into JSON text, while meshes, graphs and configs are put
 * together from strings and Value objects. WriteCity then stores the results one by one. The files
 * meet through ids and addresses: a Ref, a path or a test on a spot's name must match what another
 * builder or the plan wrote, so such a name has to change on both sides together.
 */
#include "tools/citygen/CityGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Value.h"
#include "engine/render/Image.h"
#include "tools/citygen/CityGraphs.h"
#include "tools/citygen/CityLayout.h"
#include "tools/common/OneLineJson.h"

namespace citygen {

using engine::Value;

namespace {

using L = CityLayout;

// Numbers with at most four decimals, so the text is the same wherever it is generated.
std::string Number(double v) {
    // Room for a sign, 41 digits, the point and four decimals. A longer number would be cut short
    // by snprintf, not written past the end.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The zeros go first and stop at the point, so the zeros of a whole number survive: 100.0000
    // becomes "100." and then "100", while 2.5000 stops at "2.5".
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 prints as -0.0000 and is trimmed to "-0". Sines and cosines
    // near zero give such values, and their sign would otherwise show up as a difference in the
    // files.
    return s == "-0" ? "0" : s;
}

// Values turned to text here get their numbers from Number, which is what keeps the files stable
// between machines. The result is one line, and Node::Write counts on an object's text ending in
// its closing brace.
std::string Text(const Value& v) { return gridtown::tools::OneLineJson(v, Number, ", "); }

Value Vec(double a, double b, double c) {
    Value v = Value::MakeArray();
    v.Push(a);
    v.Push(b);
    v.Push(c);
    return v;
}

Value Fields(std::initializer_list<std::pair<const char*, Value>> members) {
    Value v = Value::MakeObject();
    for (const auto& [k, m] : members) v.Set(k, m);
    return v;
}

// A component without fields leaves the key out altogether instead of writing a null, as the plain
// BoxCollider from Node::Box does.
Value Component(const char* type, Value fields = Value()) {
    Value c = Value::MakeObject();
    c.Set("type", type);
    if (!fields.IsNull()) c.Set("fields", std::move(fields));
    return c;
}

// Must give the same address for a batch or a renderer as for the file GenerateCity writes from
// kMaterials. A name without a row in that table would point at a file that is not generated.
std::string MaterialAddress(const std::string& name) {
    return "materials/city/" + name + ".json";
}

// One object of the template; written one line per object, children indented below.
struct Node {
    // The id is what a Ref elsewhere in the file names, so it has to be unique there. An empty id,
    // layer or tag is left out of the text; the name is written even when empty.
    std::string id, name, layer, tag;
    // A template instance when set.
    std::string tmpl;
    // Written only when false, so an object without the key counts as active.
    bool active = true;
    double x = 0, y = 0, z = 0;
    // Degrees. Write puts them out as pitch, yaw and a roll of 0, since nothing here is rolled.
    double pitch = 0, yaw = 0;
    // A child is placed and scaled within its parent's scale, so a child of a scaled node needs
    // its numbers divided by that scale, as the roofs in Buildings show.
    double sx = 1, sy = 1, sz = 1;
    std::vector<Value> components;
    std::vector<Node> children;

    // This and the setters below return the node itself, so a pose, a shape and a collider can be
    // chained in one statement.
    Node& At(double px, double py, double pz) {
        x = px;
        y = py;
        z = pz;
        return *this;
    }
    Node& Scale(double a, double b, double c) {
        sx = a;
        sy = b;
        sz = c;
        return *this;
    }
    Node& Yaw(double degrees) {
        yaw = degrees;
        return *this;
    }
    // A primitive or mesh file drawn with a city material.
    Node& Shape(const char* mesh, const std::string& material) {
        // The renderer takes a list of materials; one shape here has one. Filter and renderer are
        // added as a pair, so calling this twice on a node would give it two of each.
        Value mats = Value::MakeArray();
        mats.Push(MaterialAddress(material));
        components.push_back(Component("MeshFilter", Fields({{"mesh", mesh}})));
        components.push_back(Component("MeshRenderer", Fields({{"materials", mats}})));
        return *this;
    }
    // No size is written: the boxes made here carry their dimensions in the node's scale. Boundary
    // adds its own collider because there the two differ.
    Node& Box() {
        components.push_back(Component("BoxCollider"));
        return *this;
    }
    // The child is moved in, so its id or name has to be read before the call. The reference
    // returned points into the vector and is no longer valid after the next Add to the same node,
    // which may move the children.
    Node& Add(Node child) {
        children.push_back(std::move(child));
        return children.back();
    }

    // The caller has already written the indent of the first line; `indent` is for the children's
    // lines and the closing bracket. A node without children is one line, one with children opens
    // a list and recurses two spaces further in.
    void Write(std::string& out, int indent) const {
        Value v = Value::MakeObject();
        if (!id.empty()) v.Set("id", id);
        if (!tmpl.empty()) v.Set("template", tmpl);
        v.Set("name", name);
        if (!layer.empty()) v.Set("layer", layer);
        if (!tag.empty()) v.Set("tag", tag);
        if (!active) v.Set("active", false);
        // Members at their defaults are left out, here and in the lines around: a node at the
        // origin has no position, and one with a scale of 1 on each axis has no scale. A reader of
        // the file has to assume the same defaults.
        if (x != 0 || y != 0 || z != 0) v.Set("position", Vec(x, y, z));
        if (pitch != 0 || yaw != 0) v.Set("rotation", Vec(pitch, yaw, 0));
        if (sx != 1 || sy != 1 || sz != 1) v.Set("scale", Vec(sx, sy, sz));
        if (!components.empty()) {
            Value list = Value::MakeArray();
            for (const Value& c : components) list.Push(c);
            v.Set("components", list);
        }
        std::string line = Text(v);
        if (children.empty()) {
            out += line;
            return;
        }
        // Takes off the closing brace of the finished object so that the children can be added as
        // one more member; the brace is put back after the list. A lone `{"name": "Park"}` thus
        // becomes `{"name": "Park", "children": [` and so on.
        line.pop_back();
        out += line + (v.Size() ? ", " : "") + "\"children\": [\n";
        for (size_t i = 0; i < children.size(); ++i) {
            out += std::string(indent + 2, ' ');
            children[i].Write(out, indent + 2);
            out += i + 1 < children.size() ? ",\n" : "\n";
        }
        // Closes the list under the first column of this node's own line, then gives back the
        // brace taken off above. No newline follows, because the caller adds a comma first when a
        // sibling comes next.
        out += std::string(indent, ' ') + "]}";
    }
};

// A scene file: its objects, one per line.
std::string SceneText(std::vector<Node>& objects) {
    // Objects stand two spaces in and Write is told so, which lines up their children. The comma
    // goes after each object but the last, and an empty list still gives valid JSON.
    std::string out = "{\"objects\": [\n";
    for (size_t i = 0; i < objects.size(); ++i) {
        out += "  ";
        objects[i].Write(out, 2);
        out += i + 1 < objects.size() ? ",\n" : "\n";
    }
    return out + "]}\n";
}

Node Named(std::string name, std::string layer = "") {
    Node n;
    n.name = std::move(name);
    n.layer = std::move(layer);
    return n;
}

// The route goal's marker: a thin and a wide glowing post, shown by distance.
Node RouteMarker(const char* id, const char* smallId, const char* bigId) {
    // The three ids come from the caller because the mission's route manager points at the parts
    // separately: the whole marker as HUD, the thin post as litterHUD and the wide one as bigHUD.
    Node marker = Named("RouteMarker");
    marker.id = id;
    Node small = Named("Small");
    small.id = smallId;
    // Raised by half its height so its foot is on the ground: 3 tall at 1.5 here, 6 tall at 3 for
    // the wide post.
    small.At(0, 1.5, 0).Scale(0.5, 3, 0.5);
    small.Shape("Cube", "LampGlow");
    marker.Add(std::move(small));
    Node big = Named("Big");
    big.id = bigId;
    big.At(0, 3, 0).Scale(2, 6, 2);
    big.Shape("Cube", "LampGlow");
    marker.Add(std::move(big));
    return marker;
}

// A box whose bottom sits at y0.
Node BoxAt(std::string name, const char* layer, const std::string& material, double cx, double y0, double cz,
           double w, double h, double d, bool collider) {
    Node n = Named(std::move(name), layer);
    // The cube is centred on its node, hence the half height: an asphalt tile with y0 = -1 and h =
    // 1 sits at -0.5 and has its top at 0. The collider, when asked for, gets its size from the
    // same scale.
    n.At(cx, y0 + h * 0.5, cz).Scale(w, h, d).Shape("Cube", material);
    if (collider) n.Box();
    return n;
}

// Two digits at least, not at most: 7 gives "_07" and 123 gives "_123", so names stay distinct
// beyond a hundred objects. Building and street light ids are built from these names.
std::string Numbered(const char* prefix, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%02d", prefix, i);
    return buf;
}
// The underscore between the numbers keeps pairs apart: 1 and 12 give "_1_12", 11 and 2 give
// "_11_2".
std::string Numbered(const char* prefix, int i, int j) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%d_%d", prefix, i, j);
    return buf;
}

// Colour channels and glossiness run from 0 to 1. A row that names no shader gets the lit one; the
// lamp glow is the row that asks for the unlit one.
struct MaterialDef {
    const char* name;
    float r, g, b;
    float glossiness;
    const char* shader = "Gridtown/Lit";
};

// One file is generated per row. Buildings makes the names Building0 to Building5 from a plan's
// palette number, so those six rows and its kPalettes have to stay in step.
const MaterialDef kMaterials[] = {
    {"Asphalt", 0.24f, 0.25f, 0.27f, 0.15f},
    {"Sidewalk", 0.68f, 0.66f, 0.62f, 0.2f},
    {"Grass", 0.36f, 0.56f, 0.28f, 0.05f},
    {"RoadMarking", 0.93f, 0.93f, 0.88f, 0.2f},
    {"Building0", 0.72f, 0.72f, 0.74f, 0.3f},
    {"Building1", 0.64f, 0.36f, 0.29f, 0.2f},
    {"Building2", 0.84f, 0.74f, 0.56f, 0.2f},
    {"Building3", 0.45f, 0.53f, 0.65f, 0.4f},
    {"Building4", 0.38f, 0.6f, 0.58f, 0.4f},
    {"Building5", 0.9f, 0.87f, 0.79f, 0.25f},
    {"Roof", 0.3f, 0.3f, 0.33f, 0.1f},
    {"Trunk", 0.4f, 0.28f, 0.18f, 0.1f},
    {"Foliage", 0.22f, 0.46f, 0.2f, 0.1f},
    {"LampPost", 0.2f, 0.22f, 0.25f, 0.5f},
    {"LampGlow", 1.0f, 0.94f, 0.72f, 0.5f, "Gridtown/Unlit"},
    {"Wood", 0.56f, 0.4f, 0.25f, 0.2f},
    {"Stone", 0.62f, 0.61f, 0.58f, 0.2f},
    {"Water", 0.32f, 0.52f, 0.72f, 0.9f},
    {"Wall", 0.5f, 0.5f, 0.5f, 0.1f},
    {"Bin", 0.2f, 0.36f, 0.26f, 0.4f},
};

std::string MaterialFile(const MaterialDef& m) {
    Value color = Value::MakeArray();
    // Alpha is 1 throughout. Widening 0.24f to double gives a number slightly off 0.24, and the
    // four decimals of Number bring it back to 0.24 in the file.
    for (float c : {m.r, m.g, m.b, 1.0f}) color.Push(static_cast<double>(c));
    Value fields =
        Fields({{"shader", m.shader}, {"color", color}, {"glossiness", static_cast<double>(m.glossiness)}});
    return "{\"type\": \"Material\", \"fields\": " + Text(fields) + "}\n";
}

// Flat upward quads (x along the road, z across), as a mesh file.
std::string FlatMesh(const std::vector<Rect>& quads) {
    // Four arrays grow side by side as text, and n counts the vertices written so far. Quads share
    // no vertices, so each one adds four corners and six indices.
    std::string verts, norms, uvs, tris;
    int n = 0;
    for (const Rect& q : quads) {
        // The corners go round the quad from its low corner: first along x, then along z, then
        // back. The texture coordinates below and the triangle order both depend on this sequence.
        const double cx[4] = {q.minX, q.maxX, q.maxX, q.minX}, cz[4] = {q.minZ, q.minZ, q.maxZ, q.maxZ};
        for (int k = 0; k < 4; ++k) {
            // n + k is zero for the very first vertex alone, so that one gets no comma in front.
            verts += std::string(n + k ? ", " : "") + Text(Vec(cx[k], 0, cz[k]));
            norms += std::string(n + k ? ", " : "") + "[0, 1, 0]";
            // Gives the corners (0,0), (1,0), (1,1) and (0,1) in turn, so a texture covers each
            // quad once whatever its size.
            uvs += std::string(n + k ? ", " : "") + "[" + (k == 1 || k == 2 ? "1" : "0") + ", " +
                   (k >= 2 ? "1" : "0") + "]";
        }
        // Clockwise seen from above, as the engine's front faces wind.
        const int a = n, b = n + 1, c = n + 2, d = n + 3;
        // The first quad writes 0, 3, 2, 0, 2, 1 and the second starts at 4. Six indices of up to
        // ten digits with their separators fit in the buffer.
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%d, %d, %d, %d, %d, %d", n ? ", " : "", a, d, c, a, c, b);
        tris += buf;
        n += 4;
    }
    return "{\n  \"vertices\": [" + verts + "],\n  \"normals\": [" + norms + "],\n  \"uv\": [" + uvs +
           "],\n  \"triangles\": [" + tris + "]\n}\n";
}

// Markings refers to these two addresses and GenerateCity writes the files there, so both read
// them from here.
constexpr const char* kCrossingMesh = "meshes/city/Crossing.json";
constexpr const char* kLaneDashesMesh = "meshes/city/LaneDashes.json";
constexpr double kMarkingY = 0.01;       // above the asphalt, against depth fighting
constexpr double kCrossingDepth = 3;     // along the road
constexpr double kCrossingOffset = 0.8;  // from the crossing street's edge

std::string CrossingMesh() {
    std::vector<Rect> stripes;
    const float half = static_cast<float>(kCrossingDepth) * 0.5f;
    // Eleven stripes, 0.6 m wide and 1.2 m from centre to centre, so gaps and stripes are equally
    // wide. The centres run from -6 to 6 across the road and the outer edges reach 6.3; each
    // stripe is kCrossingDepth long in the driving direction.
    for (int k = 0; k < 11; ++k) {
        const float z = -6 + 1.2f * k;
        stripes.push_back({-half, z - 0.3f, half, z + 0.3f});
    }
    return FlatMesh(stripes);
}

std::string LaneDashesMesh() {
    std::vector<Rect> dashes;
    // Nine dashes of 3 m with 3 m gaps, centred on -24 to 24, so the mesh reaches 25.5 m either
    // way from the middle of a street section. It is a fixed length: a change of block size in the
    // layout does not stretch it.
    for (int k = 0; k < 9; ++k) {
        const float x = -24 + 6.0f * k;
        dashes.push_back({x - 1.5f, -0.08f, x + 1.5f, 0.08f});
    }
    return FlatMesh(dashes);
}

Value Vec(const GraphPoint& p) {
    return Vec(p.x, p.y, p.z);
}

// A graph as nodes and links, one per line; links name their ends by node index.
std::string GraphFile(const Graph& g, const char* endA, const char* endB) {
    // The caller names the link ends: "a" and "b" for the pedestrian graph, "from" and "to" for
    // the traffic lanes, where direction matters. A node carries no number of its own; a link's
    // index is the node's place in the list, so the nodes must be written in the graph's order.
    std::string out = "{\n  \"nodes\": [\n";
    for (size_t i = 0; i < g.nodes.size(); ++i)
        out += "    " + Text(Fields({{"kind", g.nodes[i].kind}, {"position", Vec(g.nodes[i].position)}})) +
               (i + 1 < g.nodes.size() ? ",\n" : "\n");
    out += "  ],\n  \"links\": [\n";
    for (size_t i = 0; i < g.links.size(); ++i)
        out += "    " +
               Text(Fields({{endA, g.links[i].a}, {endB, g.links[i].b}, {"kind", g.links[i].kind}})) +
               (i + 1 < g.links.size() ? ",\n" : "\n");
    return out + "  ]\n}\n";
}

// The pedestrians' walking paths: one closed loop around each block, a path per line.
std::string PedestrianPathsFile() {
    // The frame of the file is written by hand and the paths go through Text one at a time, which
    // gives one path per line and keeps a changed path to a one-line difference.
    const auto loops = CityGraphs::PedestrianLoops();
    std::string out = "{\"type\": \"PedestrianPathConfig\", \"fields\": {\"PathName\": \"City\", \"Paths\": [\n";
    for (size_t i = 0; i < loops.size(); ++i) {
        Value points = Value::MakeArray();
        for (const GraphPoint& p : loops[i]) points.Push(Vec(p));
        out += "  " + Text(Fields({{"Positions", points}})) + (i + 1 < loops.size() ? ",\n" : "\n");
    }
    return out + "]}}\n";
}

// The streamed pedestrians' paths as the pedestrian system's path config, a path per line.
std::string PedestrianPathConfigFile() {
    // The same config type as the file above, told apart by its PathName, but with the lanes in
    // place of the closed loops.
    const auto paths = CityGraphs::PedestrianLanes();
    std::string out = "{\"type\": \"PedestrianPathConfig\", \"fields\": {\"PathName\": \"CityLanes\", \"Paths\": [\n";
    for (size_t i = 0; i < paths.size(); ++i) {
        Value points = Value::MakeArray();
        for (const GraphPoint& p : paths[i]) points.Push(Vec(p));
        out += "  " + Text(Fields({{"Positions", points}})) + (i + 1 < paths.size() ? ",\n" : "\n");
    }
    return out + "]}}\n";
}

// A quad with its corners in order round the edge; wound so `normal` is its front.
struct Quad {
    // The order may run either way round, since QuadMesh works out the winding from the normal. It
    // must not cross over, or the two triangles would not cover the quad.
    GraphPoint c[4];
    GraphPoint normal;
};

std::string QuadMesh(const std::vector<Quad>& quads) {
    // Unlike FlatMesh, this takes quads facing any way, with their own heights and normals.
    // Otherwise it works alike: four separate vertices per quad and n as the running vertex count.
    std::string verts, norms, uvs, tris;
    int n = 0;
    for (const Quad& q : quads) {
        for (int k = 0; k < 4; ++k) {
            const char* sep = n + k ? ", " : "";
            verts += sep + Text(Vec(q.c[k]));
            norms += sep + Text(Vec(q.normal));
            uvs += std::string(sep) + "[" + (k == 1 || k == 2 ? "1" : "0") + ", " + (k >= 2 ? "1" : "0") + "]";
        }
        // Front faces wind so that (b - a) x (c - a) points along the normal.
        const GraphPoint &a = q.c[0], &b = q.c[1], &c = q.c[2];
        // Edges from the first corner to the second and third, then the cross product of the two.
        // Its sign against the wanted normal tells whether the corners already run the right way.
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const float dot = (uy * vz - uz * vy) * q.normal.x + (uz * vx - ux * vz) * q.normal.y +
                          (ux * vy - uy * vx) * q.normal.z;
        char buf[96];
        // A quad from Flat shows the other branch: its edges (w, 0, 0) and (w, 0, d) give a cross
        // product of -w*d along y against a normal of +1, so it is written 0, 2, 1, 0, 3, 2, the
        // same winding as in FlatMesh.
        if (dot > 0)
            std::snprintf(buf, sizeof buf, "%s%d, %d, %d, %d, %d, %d", n ? ", " : "", n, n + 1, n + 2, n, n + 2,
                          n + 3);
        else
            std::snprintf(buf, sizeof buf, "%s%d, %d, %d, %d, %d, %d", n ? ", " : "", n, n + 2, n + 1, n, n + 3,
                          n + 2);
        tris += buf;
        n += 4;
    }
    return "{\n  \"vertices\": [" + verts + "],\n  \"normals\": [" + norms + "],\n  \"uv\": [" + uvs +
           "],\n  \"triangles\": [" + tris + "]\n}\n";
}

// Corners in the same order as in FlatMesh. They give a downward cross product, which QuadMesh
// reverses because the normal says up.
Quad Flat(const Rect& r, float y) {
    return {{{r.minX, y, r.minZ}, {r.maxX, y, r.minZ}, {r.maxX, y, r.maxZ}, {r.minX, y, r.maxZ}}, {0, 1, 0}};
}

// Where people can walk, for baking navigation: the ground between the blocks and walls at
// height 0, each block's sidewalk top at kerb height and the kerb faces between, no overlaps.
std::vector<Quad> WalkableQuads() {
    std::vector<Quad> quads;
    // `in` is the outer limit of the city, at the boundary walls, and h the outer edge of the ring
    // road; the verges fill the strip between the two.
    const Rect in = L::Bounds();
    const float h = L::HalfExtent(), w = L::kStreetWidth * 0.5f, kerb = L::kKerbHeight;
    // Verges: north and south full width, east and west between them.
    quads.push_back(Flat({in.minX, h, in.maxX, in.maxZ}, 0));
    quads.push_back(Flat({in.minX, in.minZ, in.maxX, -h}, 0));
    quads.push_back(Flat({h, -h, in.maxX, h}, 0));
    quads.push_back(Flat({in.minX, -h, -h, h}, 0));
    // North-south streets full length, east-west streets between them.
    for (int k = 0; k <= L::kBlocks; ++k) {
        // One number serves both directions, as an x for the north-south street and a z for the
        // east-west one, because the street grid is the same along both axes.
        const float c = L::StreetCenter(k);
        // The north-south strip takes in the crossings. The east-west pieces below therefore start
        // and stop at the street edges, or each crossing would be covered twice at the same
        // height.
        quads.push_back(Flat({c - w, -h, c + w, h}, 0));
        for (int s = 0; s < L::kBlocks; ++s)
            quads.push_back(Flat({L::StreetCenter(s) + w, c - w, L::StreetCenter(s + 1) - w, c + w}, 0));
    }
    for (int j = 0; j < L::kBlocks; ++j)
        for (int i = 0; i < L::kBlocks; ++i) {
            const Rect b = L::Block(i, j);
            // The top alone is at kerb height; ZoneDrivableMesh uses that height to tell a
            // sidewalk from a road.
            quads.push_back(Flat(b, kerb));
            // The four kerb faces join road and sidewalk into one surface, with normals pointing
            // away from the block. East and west list their corners alike, so their cross products
            // agree while their normals do not, and QuadMesh turns one of them round.
            quads.push_back({{{b.maxX, 0, b.minZ}, {b.maxX, kerb, b.minZ}, {b.maxX, kerb, b.maxZ}, {b.maxX, 0, b.maxZ}},
                             {1, 0, 0}});
            quads.push_back({{{b.minX, 0, b.minZ}, {b.minX, kerb, b.minZ}, {b.minX, kerb, b.maxZ}, {b.minX, 0, b.maxZ}},
                             {-1, 0, 0}});
            quads.push_back({{{b.minX, 0, b.maxZ}, {b.minX, kerb, b.maxZ}, {b.maxX, kerb, b.maxZ}, {b.maxX, 0, b.maxZ}},
                             {0, 0, 1}});
            quads.push_back({{{b.minX, 0, b.minZ}, {b.minX, kerb, b.minZ}, {b.maxX, kerb, b.minZ}, {b.maxX, 0, b.minZ}},
                             {0, 0, -1}});
        }
    return quads;
}

std::string WalkableMesh() { return QuadMesh(WalkableQuads()); }

// Navigation zones: the city's quadrants of 4 x 4 blocks, split on the middle streets' centre
// lines. A zone's mesh is where police cars drive; it reaches one street past the inner borders,
// so paths that start just over a border still find it.
double Round2(double v);

// The scene name also names the zone's mesh and data files. zx and zz pick the half of the city: 0
// for the low side of the middle street, 1 for the high side.
struct NavZone {
    const char* scene;
    int zx, zz;
};
constexpr NavZone kNavZones[] = {{"NavZoneSW", 0, 0}, {"NavZoneSE", 1, 0}, {"NavZoneNW", 0, 1}, {"NavZoneNE", 1, 1}};
// An upper limit per zone. A zone with fewer lane starts uses those it has.
constexpr int kZoneSpawnPoints = 24;

// The four rectangles meet on the middle streets without overlapping. They decide which zone a
// spawn point belongs to and where the player enters a zone; the larger ZoneMeshRect is for the
// mesh alone.
Rect ZoneRect(const NavZone& z) {
    const Rect in = L::Bounds();
    const float mid = L::StreetCenter(L::kBlocks / 2);
    return {z.zx ? mid : in.minX, z.zz ? mid : in.minZ, z.zx ? in.maxX : mid, z.zz ? in.maxZ : mid};
}

Rect ZoneMeshRect(const NavZone& z) {
    const Rect in = L::Bounds();
    const float w = L::kStreetWidth * 0.5f;
    // With eight blocks the middle street is number 4: a low-side zone reaches to the far edge of
    // street 5 and a high-side one starts at the near edge of street 3. Neighbouring meshes thus
    // share a band three streets wide with the blocks between.
    const float low = L::StreetCenter(L::kBlocks / 2 - 1) - w, high = L::StreetCenter(L::kBlocks / 2 + 1) + w;
    return {z.zx ? low : in.minX, z.zz ? low : in.minZ, z.zx ? in.maxX : high, z.zz ? in.maxZ : high};
}

// Where cars can drive, cut to a rectangle: the ground-level quads (streets and verges) of the
// walkable set; every quad is axis-aligned.
std::string ZoneDrivableMesh(const Rect& r) {
    std::vector<Quad> out;
    // Taken by value, because the corners are cut to the rectangle below.
    for (Quad q : WalkableQuads()) {
        // The first test drops the upright kerb faces, the second the sidewalk tops, which lie at
        // kerb height. Streets and verges at height 0 are left.
        if (q.normal.y == 0 || q.c[0].y != 0) continue;
        // Starting values beyond any place in the city, so the first corner replaces them.
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (const GraphPoint& c : q.c) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), z0 = std::min(z0, c.z), z1 = std::max(z1, c.z);
        }
        if (x1 < r.minX || x0 > r.maxX || z1 < r.minZ || z0 > r.maxZ) continue;
        // Moving each corner to the nearest place inside the rectangle is a true cut only because
        // the quads are axis-aligned; a slanted one would change shape.
        for (GraphPoint& c : q.c) {
            c.x = std::clamp(c.x, r.minX, r.maxX);
            c.z = std::clamp(c.z, r.minZ, r.maxZ);
        }
        const bool flat = q.normal.y != 0;
        // Measured from the extents before the cut. A quad that merely touches the border gets
        // past the test above, and clamping flattens it to a line: one from x -10 to 0, cut to 0
        // to 50, has a span of 0 and is skipped.
        const float spanX = std::min(x1, r.maxX) - std::max(x0, r.minX);
        const float spanZ = std::min(z1, r.maxZ) - std::max(z0, r.minZ);
        if ((flat && (spanX <= 0 || spanZ <= 0)) || (q.normal.x != 0 && spanZ <= 0) || (q.normal.z != 0 && spanX <= 0))
            continue;
        out.push_back(q);
    }
    return QuadMesh(out);
}

// Mesh and data addresses both derive from the scene name, so the generated files, the surface
// that loads the mesh and the trigger that names the data cannot drift apart.
std::string ZoneMeshAddress(const NavZone& z) { return std::string("meshes/city/Drivable") + z.scene + ".json"; }
std::string ZoneDataAddress(const NavZone& z) { return std::string("data/navigation/zones/") + z.scene + ".json"; }

// Each zone: its scene carrying the cut mesh, its data with lane starts inside the zone as
// police-car spawn points, and the library of all four.
std::vector<GeneratedFile> NavZoneFiles() {
    std::vector<GeneratedFile> files;
    // Built once for the four zones; the loop below only filters it.
    const Graph traffic = CityGraphs::Traffic();
    Value library = Value::MakeArray();
    for (const NavZone& z : kNavZones) {
        files.push_back({ZoneMeshAddress(z), ZoneDrivableMesh(ZoneMeshRect(z))});
        const Rect r = ZoneRect(z);
        // The borders themselves are excluded, so a lane start lying exactly on a middle street's
        // centre line goes to neither side and no start is given to two zones.
        std::vector<GraphPoint> starts;
        for (const GraphNode& n : traffic.nodes)
            if (n.kind == "laneStart" && n.position.x > r.minX && n.position.x < r.maxX && n.position.z > r.minZ &&
                n.position.z < r.maxZ)
                starts.push_back(n.position);
        Value points = Value::MakeArray();
        const size_t count = std::min<size_t>(kZoneSpawnPoints, starts.size());
        for (size_t i = 0; i < count; ++i) {
            // Spreads the picks over the whole list instead of taking the first ones: with 60
            // starts and 24 wanted the indices run 0, 2, 5, 7, 10 and on to 57. With 24 or fewer
            // each start is taken once, and with none the loop does not run, so there is no
            // division by zero.
            const GraphPoint& p = starts[i * starts.size() / count];
            points.Push(Vec(Round2(p.x), 0, Round2(p.z)));
        }
        Value data = Value::MakeObject();
        data.Set("type", "NavmeshData");
        data.Set("fields", Fields({{"SceneName", z.scene}, {"SpawnPoints", points}}));
        files.push_back({ZoneDataAddress(z), Text(data) + "\n"});
        // The surface is what ties the zone's scene to its cut mesh. The mesh is pushed under the
        // same address a few lines up.
        Value surface = Component("NavMeshSurface", Fields({{"mesh", ZoneMeshAddress(z)},
                                                             {"settings", "data/navigation/CityNavMeshSettings.json"},
                                                             {"raisedAreaCost", 3}}));
        Value components = Value::MakeArray();
        components.Push(surface);
        Value object = Fields({{"name", z.scene}, {"components", components}});
        Value objects = Value::MakeArray();
        objects.Push(object);
        // The file name has to equal the SceneName in the zone's data.
        files.push_back({std::string("scenes/") + z.scene + ".json", Text(Fields({{"objects", objects}})) + "\n"});
        library.Push(ZoneDataAddress(z));
    }
    Value lib = Value::MakeObject();
    lib.Set("type", "NavmeshDataLibrary");
    lib.Set("fields", Fields({{"navmeshList", library}}));
    files.push_back({"data/navigation/NavmeshDataLibrary.json", Text(lib) + "\n"});
    return files;
}

// The volumes that tell the navigation manager the player entered a zone (boxes tested against
// the player, not colliders: one per city quarter would meet every physics query).
Node NavZoneTriggers() {
    Node root = Named("NavZones");
    for (const NavZone& z : kNavZones) {
        const Rect r = ZoneRect(z);
        Node n = Named(std::string("Trigger_") + z.scene);
        // A centre at 18 and a height of 40 make the box run from 2 m below the ground to 38 m
        // above it.
        n.At(r.CenterX(), 18, r.CenterZ());
        n.components.push_back(Component(
            "NavmeshTrigger", Fields({{"data", ZoneDataAddress(z)}, {"size", Vec(r.Width(), 40, r.Depth())}})));
        root.Add(std::move(n));
    }
    return root;
}

// Writes the layer names and the pairs that do not collide. A name's place in the array is its
// layer number, so a new layer belongs at the end: putting one in the middle would renumber those
// after it. The array is longer than the list of names, and the rest is null.
std::string LayersFile() {
    // Unity's built-in layers stay at 0..5; the game's start at 8.
    const char* names[32] = {
        "Default", "TransparentFX", "Ignore Raycast", "",       "Water",     "UI",      "",        "",
        "Ground",  "Building",      "Prop",           "Player", "Character", "Vehicle", "Trigger", "Ragdoll", "Pickup",
        "HitBox",  "MiniGame", "Minimap", "RangeTarget", "Pedestrian", "NPCRagdoll", "MissionPoint"};
    std::string out = "{\n  \"layers\": [";
    // Null entries come out as empty strings, so the file lists 32 layers whatever is named here.
    // A reader can take the position as the number.
    for (int i = 0; i < 32; ++i) out += std::string(i ? ", " : "") + Value(names[i] ? names[i] : "").ToJson();
    // Pairs that never collide, by name.
    const char* ignored[][2] = {{"Trigger", "Trigger"}, {"Trigger", "Ground"}, {"Trigger", "Building"},
                                {"Trigger", "Prop"},    {"Ragdoll", "Player"}, {"Ragdoll", "Character"},
                                // A driver pulled out tumbles clear of the car and of the people around.
                                {"NPCRagdoll", "Vehicle"}, {"NPCRagdoll", "Player"}, {"NPCRagdoll", "Character"}};
    out += "],\n  \"collisionMatrix\": [";
    bool first = true;
    // `first` keeps the comma away from the first pair. The hit box pairs added afterwards can
    // start with a comma because this list is not empty.
    for (const auto& p : ignored) {
        out += std::string(first ? "" : ", ") + "{\"a\": \"" + p[0] + "\", \"b\": \"" + p[1] + "\"}";
        first = false;
    }
    // A character's hit colliders answer queries only: they touch nothing, themselves included.
    for (const char* n : names)
        if (n && *n) out += std::string(", {\"a\": \"HitBox\", \"b\": \"") + n + "\"}";
    return out + "]\n}\n";
}

// The id is optional and left out of the file when empty; a point needs one only where something
// refers to it.
Node Point(const PointPlan& p, std::string id = "") {
    Node n = Named(p.name);
    n.id = std::move(id);
    n.At(p.x, p.y, p.z).Yaw(p.yaw);
    return n;
}

Node Ground() {
    // Two metres past the bounds, so the ground runs on under the boundary walls, which take up
    // the first metre outside. The bounds are taken to be square and centred, as one number serves
    // all four sides.
    const double h = L::Bounds().maxX + 2;
    Node root = Named("Ground");
    // Tiles rather than one slab: ray tests against very large boxes lose precision and miss.
    constexpr int kTiles = 9;
    // Nine tiles fill the width exactly; each is centred at half a tile past its low edge, hence
    // the i + 0.5 below. Their tops are at height 0 and they carry the colliders of the roads.
    const double tile = h * 2 / kTiles;
    for (int j = 0; j < kTiles; ++j)
        for (int i = 0; i < kTiles; ++i)
            root.Add(BoxAt(Numbered("Asphalt", i, j), "Ground", "Asphalt", -h + tile * (i + 0.5), -1,
                           -h + tile * (j + 0.5), tile, 1, tile, true));
    // Grass verges between the ring road and the boundary.
    const double outer = L::HalfExtent(), inner = L::Bounds().maxX, w = inner - outer,
                 mid = (inner + outer) * 0.5;
    // Two centimetres of grass laid on the asphalt tiles, without a collider of their own. North
    // and south take the full width and east and west the stretch between them, so no two verges
    // overlap in the corners.
    root.Add(BoxAt("VergeNorth", "Ground", "Grass", 0, 0, mid, inner * 2, 0.02, w, false));
    root.Add(BoxAt("VergeSouth", "Ground", "Grass", 0, 0, -mid, inner * 2, 0.02, w, false));
    root.Add(BoxAt("VergeEast", "Ground", "Grass", mid, 0, 0, w, 0.02, outer * 2, false));
    root.Add(BoxAt("VergeWest", "Ground", "Grass", -mid, 0, 0, w, 0.02, outer * 2, false));
    return root;
}

Node Sidewalks() {
    Node root = Named("Sidewalks");
    for (int j = 0; j < L::kBlocks; ++j)
        for (int i = 0; i < L::kBlocks; ++i) {
            const Rect b = L::Block(i, j);
            // A solid slab from road level to kerb height. Its collider makes the step at the
            // kerb, and the buildings and street lights are placed on top of it.
            root.Add(BoxAt(Numbered("Sidewalk", i, j), "Ground", "Sidewalk", b.CenterX(), 0, b.CenterZ(),
                           b.Width(), L::kKerbHeight, b.Depth(), true));
        }
    return root;
}

// Zebra crossings on every street end at an intersection, and dashed centre lines between.
Node Markings() {
    Node root = Named("RoadMarkings");
    // Distance from the middle of the intersection to the middle of a crossing: half the street,
    // the gap to the crossing and half the crossing's depth.
    const double edge = L::kStreetWidth * 0.5 + kCrossingOffset + kCrossingDepth * 0.5;
    for (int l = 0; l <= L::kBlocks; ++l)
        for (int k = 0; k <= L::kBlocks; ++k) {
            const double x = L::StreetCenter(k), z = L::StreetCenter(l);
            // The four ways out of an intersection: east, west, north and south. At the edge of
            // the city some lead nowhere and are skipped. The crossing mesh is made for a road
            // along x, so the two arms along z are turned by 90 degrees.
            const struct {
                bool exists;
                double dx, dz, yaw;
            } arms[4] = {{k < L::kBlocks, edge, 0, 0},
                         {k > 0, -edge, 0, 0},
                         {l < L::kBlocks, 0, edge, 90},
                         {l > 0, 0, -edge, 90}};
            for (int a = 0; a < 4; ++a) {
                if (!arms[a].exists) continue;
                // Street and cross street share one number: k = 3 and l = 4 with arm 2 give
                // Crossing_34_2. The names are unique as long as l stays below ten.
                Node c = Named(Numbered("Crossing", k * 10 + l, a), "Ground");
                c.At(x + arms[a].dx, kMarkingY, z + arms[a].dz)
                    .Yaw(arms[a].yaw)
                    .Shape(kCrossingMesh, "RoadMarking");
                root.Add(std::move(c));
            }
        }
    for (int k = 0; k <= L::kBlocks; ++k)
        for (int s = 0; s < L::kBlocks; ++s) {
            // One mesh per street section, set at the midpoint between two intersections. `along`
            // and `across` swap axes for the north-south copy, which is turned by 90 degrees.
            const double along = L::StreetCenter(s) + L::Pitch() * 0.5, across = L::StreetCenter(k);
            Node ew = Named(Numbered("CentreLineEW", k, s), "Ground");
            ew.At(along, kMarkingY, across).Shape(kLaneDashesMesh, "RoadMarking");
            root.Add(std::move(ew));
            Node ns = Named(Numbered("CentreLineNS", k, s), "Ground");
            ns.At(across, kMarkingY, along).Yaw(90).Shape(kLaneDashesMesh, "RoadMarking");
            root.Add(std::move(ns));
        }
    return root;
}

// How one object points at another by id. An id with a slash, such as tutorialCar_00/seat, begins
// with the id of a template instance and goes on to something within it.
Value Ref(const std::string& id) {
    return Fields({{"ref", id}});
}

// The static copies of one material in one region, drawn as one combined mesh.
struct Batch {
    // Empty until the first copy is added, since Buildings sets it together with the id. An empty
    // batch is not written there.
    std::string material;
    std::vector<std::string> copies;  // object ids
};

// Copies of the cube primitive (24 vertices, 36 indices) combined per region and material.
Node Region(const std::string& name, const Batch& batch, const char* layer = "Building") {
    Node n = Named(name, layer);
    // The range covers the whole cube and has to match the mesh named in finalMesh below. Another
    // shape would need its own vertex and index counts.
    Value range = Fields({{"vStart", 0}, {"vCount", 24}, {"iStart", 0}, {"iCount", 36}});
    Value ranges = Value::MakeArray();
    ranges.Push(range);
    Value refs = Value::MakeArray();
    // The copies stay ordinary objects in the tree; the batch draws a cube at each one's pose and
    // scale. An id that no object carries would leave the batch with a broken reference.
    for (const std::string& id : batch.copies) refs.Push(Ref(id));
    Value list = Value::MakeArray();
    list.Push(Fields({{"meshId", 0}, {"transforms", refs}}));
    n.components.push_back(Component(
        "RenderOptimizeElement",
        Fields({{"finalMesh", "Cube"},
                {"renderMeshes", ranges},
                {"renderList", list},
                {"staticBatchingSettings", Fields({{"shareMaterial", MaterialAddress(batch.material)}})}})));
    return n;
}

// Buildings are placements only (pose and collider); their boxes are drawn by the region batches.
constexpr int kRegionBlocks = 2;  // a region is this many blocks along x and along z

// Each building becomes a solid body with a roof cap as its child, neither with a mesh of its own.
// Their ids are sorted into batches by region and colour, and the Batches node at the end draws
// them.
Node Buildings(const CityPlan& plan) {
    Node root = Named("Buildings");
    root.components.push_back(Component("RenderOptimizeSystem"));
    constexpr int kRegions = L::kBlocks / kRegionBlocks;
    constexpr int kPalettes = 6;
    // Per region: one batch per building palette, then the roofs.
    std::vector<Batch> batches(kRegions * kRegions * (kPalettes + 1));
    int index = 0;
    for (const BuildingPlan& b : plan.buildings) {
        const Rect& f = b.footprint;
        const double w = f.Width(), d = f.Depth(), h = b.height;
        // Serves as the object's id as well, so the numbering must run on over the whole plan and
        // not restart per block.
        const std::string name = Numbered("Building", index++);
        Node body = Named(name, "Building");
        body.id = name;
        // Half the height above the sidewalk, so the base rests on it. The collider takes the size
        // from the scale.
        body.At(f.CenterX(), L::kKerbHeight + h * 0.5, f.CenterZ()).Scale(w, h, d).Box();
        // A darker parapet cap reads as a roof line from the street; local to the scaled body.
        constexpr double kInset = 0.6, kCap = 0.8;
        Node roof = Named("Roof", "Building");
        roof.id = name + "_Roof";
        // In units of the scaled body, so metres are divided by its size. For h = 20 the cap is
        // 0.8 / 20 = 0.04 tall and sits at 0.5 + 0.02, which puts its foot level with the top of
        // the walls; on each side it stays 0.6 m in from the edge.
        roof.At(0, 0.5 + kCap * 0.5 / h, 0).Scale((w - 2 * kInset) / w, kCap / h, (d - 2 * kInset) / d);
        // Whole-number division groups the blocks two by two: blocks 0 and 1 give region 0, 2 and
        // 3 give region 1. Regions are numbered along x first, then along z.
        const int region = (b.blockZ / kRegionBlocks) * kRegions + b.blockX / kRegionBlocks;
        // Each region has seven slots in a row, six wall palettes and the roofs last: region 2
        // with palette 3 is slot 17 and its roofs are slot 20. A palette of 6 or more would fall
        // into the roofs or the next region.
        Batch& walls = batches[region * (kPalettes + 1) + b.palette];
        walls.material = "Building" + std::to_string(b.palette);
        walls.copies.push_back(body.id);
        Batch& roofs = batches[region * (kPalettes + 1) + kPalettes];
        roofs.material = "Roof";
        // The id is copied before the roof is moved into the body, as the body's is before it
        // moves into the root.
        roofs.copies.push_back(roof.id);
        body.Add(std::move(roof));
        root.Add(std::move(body));
    }
    Node regions = Named("Batches");
    for (int r = 0; r < kRegions * kRegions; ++r)
        for (int m = 0; m <= kPalettes; ++m) {
            const Batch& batch = batches[r * (kPalettes + 1) + m];
            // A region need not use each palette, and a batch without copies would have no
            // material either.
            if (batch.copies.empty()) continue;
            regions.Add(Region(Numbered("Region", r % kRegions, r / kRegions) + "_" + batch.material, batch));
        }
    root.Add(std::move(regions));
    return root;
}

// Distance bands for a prop, sized from the renderer on object `rendererId`.
Value Cullable(const std::string& rendererId) {
    // The reference is to an object that has its own renderer. An arm or a lamp would not do, as
    // they are drawn by a batch.
    return Component("BoundCullableObject", Fields({{"targetRenderer", Ref(rendererId)}}));
}

// The pole is drawn on its own, so its renderer can size the light's distance bands; the arm and
// lamp are placements drawn by the region batches, as the buildings are.
Node StreetLight(int index, double x, double z, double yaw) {
    // A light is a plain parent at the sidewalk with three parts under it. The parts' ids are the
    // light's name plus a suffix, and StreetLights writes the same suffixes into its batches, so
    // they change together.
    Node light = Named(Numbered("StreetLight", index), "Prop");
    light.At(x, L::kKerbHeight, z).Yaw(yaw);
    Node pole = Named("Pole", "Prop");
    pole.id = light.name + "_Pole";
    light.components.push_back(Cullable(pole.id));
    // A cylinder is two units tall at scale 1, so a scale of 3 at height 3 makes a pole of 6 m
    // from the ground up. The box collider is on the pole alone; nothing bumps into the arm or
    // lamp.
    pole.At(0, 3, 0).Scale(0.22, 3, 0.22).Shape("Cylinder", "LampPost").Box();
    light.Add(std::move(pole));
    // The arm reaches over the road along the light's forward.
    Node arm = Named("Arm", "Prop");
    arm.id = light.name + "_Arm";
    // Runs from the pole to 1.8 m in front of it, a little below the pole's top.
    arm.At(0, 5.91, 0.9).Scale(0.12, 0.12, 1.8);
    light.Add(std::move(arm));
    Node lamp = Named("Lamp", "Prop");
    lamp.id = light.name + "_Lamp";
    // Its top at 5.85 m meets the underside of the arm, near the arm's far end.
    lamp.At(0, 5.775, 1.6).Scale(0.45, 0.15, 0.7);
    light.Add(std::move(lamp));
    return light;
}

// One light at each block corner, set in from both kerbs and reaching over the nearer street.
Node StreetLights() {
    Node root = Named("StreetLights");
    root.components.push_back(Component("RenderOptimizeSystem"));
    constexpr int kRegions = L::kBlocks / kRegionBlocks;
    std::vector<Batch> arms(kRegions * kRegions), lamps(kRegions * kRegions);
    int index = 0;
    constexpr double kIn = 0.8;
    for (int j = 0; j < L::kBlocks; ++j)
        for (int i = 0; i < L::kBlocks; ++i) {
            const Rect b = L::Block(i, j);
            const int region = (j / kRegionBlocks) * kRegions + i / kRegionBlocks;
            // A heading of 0 looks along +z and 90 along +x, so each light faces the kerb it
            // stands 0.8 m from. The other coordinate is 6 m in from the corner, which keeps the
            // poles away from the corner itself.
            const double places[4][3] = {{b.minX + kIn, b.minZ + 6, 270},
                                         {b.maxX - kIn, b.maxZ - 6, 90},
                                         {b.maxX - 6, b.minZ + kIn, 180},
                                         {b.minX + 6, b.maxZ - kIn, 0}};
            for (const auto& p : places) {
                Node light = StreetLight(index++, p[0], p[1], p[2]);
                // Ids made from the name the light was given, and taken before the light is moved
                // into the root.
                arms[region].copies.push_back(light.name + "_Arm");
                lamps[region].copies.push_back(light.name + "_Lamp");
                root.Add(std::move(light));
            }
        }
    Node regions = Named("Batches");
    for (int r = 0; r < kRegions * kRegions; ++r) {
        // No test for empty batches is needed as in Buildings: each block has four lights, the
        // park included, so each region has copies of both.
        arms[r].material = "LampPost";
        lamps[r].material = "LampGlow";
        regions.Add(Region(Numbered("Region", r % kRegions, r / kRegions) + "_LampArm", arms[r], "Prop"));
        regions.Add(Region(Numbered("Region", r % kRegions, r / kRegions) + "_LampGlow", lamps[r], "Prop"));
    }
    root.Add(std::move(regions));
    return root;
}

Node Park(const CityPlan& plan) {
    const Rect lot = L::Lot(L::kParkBlockX, L::kParkBlockZ);
    const double cx = lot.CenterX(), cz = lot.CenterZ(), top = L::kKerbHeight;
    Node root = Named("Park");
    // Lawn and paths start at the same height and differ in thickness, 2 cm against 4, so the
    // paths show above the grass. None has a collider; the sidewalk slab below carries what walks
    // here.
    root.Add(BoxAt("Lawn", "Ground", "Grass", cx, top, cz, lot.Width(), 0.02, lot.Depth(), false));
    root.Add(BoxAt("PathEW", "Ground", "Sidewalk", cx, top, cz, lot.Width(), 0.04, 4, false));
    root.Add(BoxAt("PathNS", "Ground", "Sidewalk", cx, top, cz, 4, 0.04, lot.Depth(), false));
    Node fountain = Named("Fountain", "Prop");
    // The cylinder's half height is its scale, so the basin stands 0.7 m tall. The water's thin
    // disc at 0.72 lies just over the rim, and the spout rises from inside to 1.8 m.
    fountain.At(cx, top + 0.35, cz).Scale(9, 0.35, 9).Shape("Cylinder", "Stone").Box();
    root.Add(std::move(fountain));
    Node water = Named("FountainWater", "Prop");
    water.At(cx, top + 0.72, cz).Scale(8, 0.02, 8).Shape("Cylinder", "Water");
    root.Add(std::move(water));
    Node spout = Named("FountainSpout", "Prop");
    spout.At(cx, top + 1.2, cz).Scale(0.8, 0.6, 0.8).Shape("Cylinder", "Stone");
    root.Add(std::move(spout));
    // The trees are breakable props now, placed by the prop spawner.
    // Benches face the paths; bins stand beside them.
    const struct {
        double x, z, yaw;
    } benches[8] = {{cx - 12, cz + 3, 180}, {cx + 12, cz + 3, 180}, {cx - 12, cz - 3, 0},
                    {cx + 12, cz - 3, 0},   {cx + 3, cz - 12, 270}, {cx + 3, cz + 12, 270},
                    {cx - 3, cz - 12, 90},  {cx - 3, cz + 12, 90}};
    for (int b = 0; b < 8; ++b) {
        Node bench = Named(Numbered("Bench", b), "Prop");
        bench.At(benches[b].x, top, benches[b].z).Yaw(benches[b].yaw);
        bench.Add(BoxAt("Seat", "Prop", "Wood", 0, 0.42, 0, 1.8, 0.08, 0.5, true));
        // On the side away from the bench's heading, so a sitter looks at the path. Only the seat
        // has a collider.
        bench.Add(BoxAt("Back", "Prop", "Wood", 0, 0.5, -0.22, 1.8, 0.45, 0.06, false));
        bench.Add(BoxAt("Legs", "Prop", "LampPost", 0, 0, 0, 1.6, 0.42, 0.4, false));
        root.Add(std::move(bench));
        Node bin = Named(Numbered("Bin", b), "Prop");
        // 1.4 m along the path from the bench's middle, which clears the 1.8 m seat: on x for
        // benches that look along z, on z for the others.
        bin.At(benches[b].x + (benches[b].yaw == 0 || benches[b].yaw == 180 ? 1.4 : 0), top + 0.45,
               benches[b].z + (benches[b].yaw == 90 || benches[b].yaw == 270 ? 1.4 : 0))
            .Scale(0.5, 0.45, 0.5)
            .Shape("Cylinder", "Bin")
            .Box();
        root.Add(std::move(bin));
    }
    return root;
}

Node Boundary() {
    const Rect b = L::Bounds();
    // The visible wall is 2.5 m high, its collider 40 m.
    constexpr double kWall = 2.5, kThick = 1, kHigh = 40;
    Node root = Named("Boundary");
    // The walls stand outside the bounds, their inner faces exactly on the edge. Each is longer by
    // two thicknesses so that the corners are closed.
    const double len = b.Width() + 2 * kThick, off = b.maxX + kThick * 0.5;
    const struct {
        const char* name;
        double x, z, w, d;
    } walls[4] = {{"WallNorth", 0, off, len, kThick},
                  {"WallSouth", 0, -off, len, kThick},
                  {"WallEast", off, 0, kThick, len},
                  {"WallWest", -off, 0, kThick, len}};
    for (const auto& w : walls) {
        Node wall = BoxAt(w.name, "Building", "Wall", w.x, 0, w.z, w.w, kWall, w.d, false);
        // The collider rises far above the visible wall, so nothing leaves the city.
        const double sizeY = kHigh / kWall;
        // Size and centre are in units of the scaled wall: 40 / 2.5 gives a size of 16, and a
        // centre at 7.5 lifts the box by 18.75 m. With the wall's own middle at 1.25 that makes
        // 20, so the collider runs from 0 to 40.
        wall.components.push_back(Component(
            "BoxCollider", Fields({{"size", Vec(1, sizeY, 1)}, {"center", Vec(0, sizeY * 0.5 - 0.5, 0)}})));
        root.Add(std::move(wall));
    }
    return root;
}

Node SpawnPoints(const CityPlan& plan) {
    Node root = Named("SpawnPoints");
    root.id = "spawnPoints";
    root.Add(Point(plan.defaultSpawn, "spawnDefault"));
    int index = 0;
    for (const PointPlan& p : plan.spawnPoints) {
        char id[32];
        // Ids follow the order of the plan, spawn_00 first. The default spawn has an id of its own
        // and takes no number.
        std::snprintf(id, sizeof id, "spawn_%02d", index++);
        root.Add(Point(p, id));
    }
    return root;
}

Node Spots(const CityPlan& plan) {
    Node root = Named("Spots");
    root.id = "spots";
    for (const PointGroupPlan& g : plan.spots) {
        // Groups and points are found by name here, as they have no ids. The groups keep the
        // plan's order.
        Node group = Named(g.name);
        for (const PointPlan& p : g.points) group.Add(Point(p));
        root.Add(std::move(group));
    }
    return root;
}

// To the centimetre: 3.14159 becomes 3.14. Places worked out with sines and cosines go through it,
// so their last digits do not vary in the files.
double Round2(double v) { return std::round(v * 100) / 100; }

// Null when the plan has no group of that name, which each caller tests for and then leaves its
// part empty. The pointer is into the plan and lives as long as the plan does.
const PointGroupPlan* FindGroup(const CityPlan& plan, const std::string& name) {
    for (const PointGroupPlan& g : plan.spots)
        if (g.name == name) return &g;
    return nullptr;
}

// What the player meets on the way from the start into the park: hinged doors and a shop window
// on the facades, the park's pickups, and a wardrobe beside the first door.
Node WorldObjects(const CityPlan& plan) {
    Node root = Named("WorldObjects");
    root.id = "worldObjects";
    // Takes the pose from the plan and everything else from the template, so an object's look and
    // behaviour are changed in the template and not here.
    auto place = [&](const PointPlan& p, const char* tmpl) {
        Node n = Named(p.name);
        n.tmpl = tmpl;
        n.At(p.x, p.y, p.z).Yaw(p.yaw);
        root.Add(std::move(n));
    };
    if (const PointGroupPlan* doors = FindGroup(plan, "HingedDoors"))
        for (const PointPlan& p : doors->points)
            place(p, p.name.rfind("ShopWindow", 0) == 0 ? "templates/world/ShopWindow.json" : "templates/world/HingedDoor.json");
    // The wardrobe stands against the facade 2.5 m to the left of the first door.
    if (const PointGroupPlan* doors = FindGroup(plan, "HingedDoors"); doors && !doors->points.empty()) {
        // A copy, because the name and place are changed and the plan is shared by the other
        // builders.
        PointPlan w = doors->points[0];
        const double yaw = w.yaw * 3.14159265358979 / 180;
        w.name = "Wardrobe_00";
        // Left of a heading is (-cos, +sin) and ahead is (sin, cos). For a door with yaw 0 the
        // wardrobe moves 2.5 m towards -x and 0.3 m towards +z, and it keeps the door's heading.
        w.x = Round2(w.x - std::cos(yaw) * 2.5 + std::sin(yaw) * 0.3);
        w.z = Round2(w.z + std::sin(yaw) * 2.5 + std::cos(yaw) * 0.3);
        place(w, "templates/world/Wardrobe.json");
    }
    if (const PointGroupPlan* pickups = FindGroup(plan, "ParkPickups"))
        for (const PointPlan& p : pickups->points) {
            // The kind of pickup is read from the start of the point's name. Whatever is neither
            // coins nor a health pack becomes a weapon, so a new kind in the plan needs a case
            // here.
            const char* tmpl = p.name.rfind("Coins", 0) == 0        ? "templates/world/ItemSpawn.json"
                               : p.name.rfind("HealthPack", 0) == 0 ? "templates/world/HealthPack.json"
                                                                    : "templates/world/WeaponSpawn.json";
            place(p, tmpl);
        }
    return root;
}

// The hand-placed guards at their posts; their brains start themselves.
Node Guards(const CityPlan& plan) {
    Node root = Named("Guards");
    root.id = "guards";
    if (const PointGroupPlan* posts = FindGroup(plan, "GuardPosts"))
        for (const PointPlan& p : posts->points) {
            Node n = Named(p.name);
            n.tmpl = "templates/npc/Guard.json";
            n.At(p.x, p.y, p.z).Yaw(p.yaw);
            root.Add(std::move(n));
        }
    return root;
}

// The ambient spots as sound keys: the manager's library and the fountain's landmark key.
std::vector<GeneratedFile> AmbientFiles(const CityPlan& plan) {
    std::vector<GeneratedFile> files;
    const PointGroupPlan* spots = FindGroup(plan, "AmbientSpots");
    if (!spots) return files;
    Value library = Value::MakeArray();
    for (const PointPlan& p : spots->points) {
        Value keys = Value::MakeArray();
        // The values for a traffic spot, which is what any name but the two below is taken to be.
        // Those two replace the volume and range, and no spot keeps a mix.
        double volume = 0.7, range = 40;
        if (p.name == "ParkCrowd") {
            keys.Push("ambience_crowd");
            volume = 0.6;
            range = 30;
        } else if (p.name == "Fountain") {
            keys.Push("ambience_fountain");
            volume = 0.8;
            range = 16;
        } else {
            keys.Push("ambience_traffic_1");
            keys.Push("ambience_traffic_2");
        }
        const std::string address = std::string(kAmbientFolder) + "/" + p.name + ".json";
        Value key = Value::MakeObject();
        key.Set("type", "AmbientSoundKey");
        key.Set("fields", Fields({{"keys", keys}, {"position", Vec(p.x, p.y, p.z)}, {"volume", volume},
                                  {"maxDistance", range}}));
        files.push_back({address, Text(key) + "\n"});
        // The fountain's key is written as a file like the others but stays out of the library,
        // since it is used as a landmark and not by the manager.
        if (p.name != "Fountain") library.Push(address);
    }
    Value lib = Value::MakeObject();
    lib.Set("type", "AmbientSoundLibrary");
    lib.Set("fields", Fields({{"ambientSounds", library}}));
    files.push_back({std::string(kAmbientFolder) + "/AmbientSoundLibrary.json", Text(lib) + "\n"});
    return files;
}

// A slow loop high over the middle of the city for the camera after the player's death.
Node DeathCameraTrack() {
    Node track = Named("DeathCameraTrack");
    track.id = "deathCameraTrack";
    Value points = Value::MakeArray();
    const double r = 140, d = 99, y = 55;  // d: r / sqrt(2), rounded
    const double ring[8][2] = {{0, -r}, {d, -d}, {r, 0}, {d, d}, {0, r}, {-d, d}, {-r, 0}, {-d, -d}};
    // The points with a positive x are 8 m higher, 63 against 55, so the loop rises and falls once
    // per round. The first point is not repeated at the end; `looped` closes the track.
    for (const auto& p : ring) points.Push(Vec(p[0], y + (p[0] > 0 ? 8 : 0), p[1]));
    track.components.push_back(
        Component("DollyTrack",
                  Fields({{"waypoints", points}, {"looped", true}, {"smooth", true}, {"resolution", 20}})));
    return track;
}

Node Sun() {
    Node sun = Named("Sun");
    sun.id = "sun";
    // From the south-west, so the street faces seen from the start view are in the sun.
    sun.pitch = 50;
    sun.yaw = 35;
    Value color = Value::MakeArray();
    for (double c : {1.0, 0.96, 0.88, 1.0}) color.Push(c);
    sun.components.push_back(Component(
        "Light", Fields({{"type", 1}, {"color", color}, {"intensity", 1.05}, {"shadowStrength", 0.8}})));
    return sun;
}

// A view of the first start over the default spawn point, until the player's camera takes over.
Node StartCamera(const PointPlan& spawn) {
    Node cam = Named("StartCamera");
    cam.id = "startCamera";
    cam.tag = "MainCamera";
    // Over the middle of the street, looking up it with the spawn point a little right of centre.
    cam.At(L::StreetCenter(L::kBlocks / 2), spawn.y + 9, spawn.z - 22);
    cam.pitch = 16;
    cam.yaw = 16;
    cam.components.push_back(
        Component("Camera", Fields({{"fieldOfView", 60}, {"nearClipPlane", 0.3}, {"farClipPlane", 900}})));
    return cam;
}

// A road-works site of cones, shown only near the player and in view.
Node RoadWorks(const CityPlan& plan) {
    Node root = Named("RoadWorks");
    root.id = "roadWorks";
    Value list = Value::MakeArray();
    // Each cone's name is its id too, so the names in the plan must be unique within the city
    // template. The list of references collected here tells the culling component on the root
    // which objects to switch.
    for (const PointPlan& c : plan.roadWorksCones) {
        Node cone = Named(c.name);
        cone.id = c.name;
        cone.tmpl = kConeTemplate;
        cone.At(c.x, c.y, c.z);
        Value ref = Value::MakeObject();
        ref.Set("ref", c.name);
        list.Push(ref);
        root.Add(std::move(cone));
    }
    root.components.push_back(Component("IndestructibleObjectsCulling", Fields({{"indestructibleList", list}})));
    return root;
}

// Where the prop spawner stands its props, by profile.
std::string PropSpawnerConfigFile(const CityPlan& plan) {
    // The position in this table is the profile id that the plan's prop groups refer to. Kinds can
    // be added at the end; moving one would turn the props already planned into another kind.
    const struct {
        const char* name;
        const char* tmpl;
        double cullY, radius, respawn;
    } kinds[] = {{"hydrant", "templates/props/Hydrant.json", 0.5, 1, 20},
                 {"glass pane", "templates/props/GlassPane.json", 1.2, 1.5, 30},
                 {"bin", "templates/props/Bin.json", 0.5, 0.8, 20},
                 {"sign post", "templates/props/SignPost.json", 1.4, 1.5, 25},
                 {"tree", "templates/props/Tree.json", 3, 4, 40},
                 {"cone", "templates/props/Cone.json", 0.4, 0.5, 15}};
    std::string out = "{\"type\": \"DestructibleObjectSpawnerConfig\", \"fields\": {\n  \"profiles\": [\n";
    // The 6 here and the 5 that holds back the last comma both follow from the length of the
    // table.
    for (int k = 0; k < 6; ++k) {
        const auto& d = kinds[k];
        out += "    " +
               Text(Fields({{"name", d.name},
                            {"id", k},
                            {"template", d.tmpl},
                            {"cullingLocalPosition", Vec(0, d.cullY, 0)},
                            {"cullingRadius", d.radius},
                            {"respawnTime", d.respawn}})) +
               (k < 5 ? ",\n" : "\n");
    }
    out += "  ],\n  \"scenePropByProfiles\": [\n";
    // Runs on across the groups, so a prop's id is unique in the whole config and not just within
    // its profile.
    int id = 0;
    for (size_t g = 0; g < plan.props.size(); ++g) {
        const PropGroupPlan& group = plan.props[g];
        // The comment is put between the quotes as it stands, so the plan's text must not contain
        // quotes or backslashes.
        out += "    {\"comment\": \"" + group.comment + "\", \"profileId\": " + std::to_string(group.profileId) +
               ", \"sceneProps\": [\n";
        for (size_t n = 0; n < group.props.size(); ++n) {
            const PointPlan& p = group.props[n];
            // A rotation about the vertical as a quaternion needs the half angle, hence 360 where
            // degrees to radians would have 180. A yaw of 90 gives 0.7071 for both y and w.
            const double half = p.yaw * 3.14159265358979323846 / 360;
            Value q = Value::MakeArray();
            for (double c : {0.0, std::sin(half), 0.0, std::cos(half)}) q.Push(c);
            out += "      " + Text(Fields({{"id", id++}, {"position", Vec(p.x, p.y, p.z)}, {"rotation", q}})) +
                   (n + 1 < group.props.size() ? ",\n" : "\n");
        }
        out += std::string("    ]}") + (g + 1 < plan.props.size() ? ",\n" : "\n");
    }
    return out + "  ]\n}}\n";
}

// The destination intros' dolly paths, 6 to 9 m out in the street along the gym's and the
// arcade's fronts, and the stage of the tutorial's cutscenes in the street before the first start.
Node IntroStages(const CityPlan& plan) {
    Node root = Named("IntroStages");
    root.id = "introStages";
    // Builds one dolly track past a spot. `half` is how far it reaches to each side along the
    // front, so the gym's track is 36 m long and the arcade's 28 m.
    auto path = [&](const PointGroupPlan& group, size_t index, const char* id, double half) {
        Node track = Named(std::string(id));
        track.id = id;
        // A group with too few points gives a track without a component, so the id still exists
        // for whatever refers to it.
        if (index >= group.points.size()) return track;
        const PointPlan& spot = group.points[index];
        const double yaw = spot.yaw * 3.14159265358979 / 180;
        // The spot faces its facade: the street lies behind it.
        const double fx = std::sin(yaw), fz = std::cos(yaw), rx = std::cos(yaw), rz = -std::sin(yaw);
        Value points = Value::MakeArray();
        // Five points in a shallow bow: the camera starts 9 m out and 3.5 m up, comes in to 6 m
        // and 2.2 m before the spot, and draws back again. `back` is subtracted along the heading,
        // which takes it away from the facade.
        const double along[5] = {-half, -half / 2, 0, half / 2, half}, back[5] = {9, 7, 6, 7, 9}, up[5] = {3.5, 2.6, 2.2, 2.6, 3.5};
        for (int i = 0; i < 5; ++i)
            points.Push(Vec(std::round((spot.x + rx * along[i] - fx * back[i]) * 100) / 100, spot.y + up[i],
                            std::round((spot.z + rz * along[i] - fz * back[i]) * 100) / 100));
        track.components.push_back(Component("DollyTrack", Fields({{"waypoints", points}, {"smooth", true}})));
        return track;
    };
    // These two groups are taken by their place in the plan, unlike the rest, which FindGroup
    // looks up by name. The order of plan.spots therefore matters here, and the plan must have at
    // least seven groups with anything put in front of them moving both tracks.
    root.Add(path(plan.spots[6], 1, "gymDolly", 18));
    root.Add(path(plan.spots[5], 0, "arcadeDolly", 14));
    PointPlan stage = plan.defaultSpawn;
    stage.name = "CutsceneStage";
    // On the line x = 0 and 15 m north of the spawn, whose height and heading it keeps.
    stage.x = 0;
    stage.z += 15;
    root.Add(Point(stage, "cutsceneStage"));
    return root;
}

// A sign over every door spot that turns to the camera, so doors read from down the street.
Node DoorSigns(const CityPlan& plan) {
    Node root = Named("DoorSigns");
    root.id = "doorSigns";
    if (const PointGroupPlan* doors = FindGroup(plan, "Doors"))
        for (const PointPlan& p : doors->points) {
            Node n = Named("Sign_" + p.name);
            n.tmpl = "templates/world/DoorSign.json";
            n.At(p.x, p.y + 3.2, p.z);
            root.Add(std::move(n));
        }
    return root;
}

// One auto-marking map mark on every named place, typed as the map marking rows name them.
Node MapMarks(const CityPlan& plan) {
    Node root = Named("MapMarks");
    root.id = "mapMarks";
    // A table in the header pairs each group of spots with its mark type. A group missing from the
    // plan is passed over, so the table may name more than a plan holds.
    for (const auto& [group, type] : kMapMarkTypes)
        if (const PointGroupPlan* g = FindGroup(plan, group))
            for (const PointPlan& p : g->points) {
                Node n = Named("Mark_" + p.name);
                n.At(p.x, p.y, p.z);
                n.components.push_back(Component("TransformMarker", Fields({{"autoMark", Value(true)}, {"type", Value(type)}})));
                root.Add(std::move(n));
            }
    return root;
}

// The hair salon at its spot, facing the shop front like the spot does.
Node CustomisationShops(const CityPlan& plan) {
    Node root = Named("CustomisationShops");
    root.id = "customisationShops";
    if (const PointGroupPlan* spots = FindGroup(plan, "CustomisationSpots"))
        for (const PointPlan& p : spots->points) {
            if (p.name != "HairSalon") continue;  // the wardrobe is placed with the world objects
            Node n = Named(p.name);
            n.tmpl = "templates/world/HairSalon.json";
            n.At(p.x, p.y, p.z).Yaw(p.yaw);
            root.Add(std::move(n));
        }
    return root;
}

// The cab waiting at the first taxi stand, a few metres along the kerb so the stand's sign and
// arrival point stay clear; scripted passengers get in and out of it.
Node ParkedCabs(const CityPlan& plan) {
    Node root = Named("ParkedCabs");
    root.id = "parkedCabs";
    const PointGroupPlan* stands = FindGroup(plan, "TaxiStands");
    if (!stands || stands->points.empty()) return root;
    constexpr double kAlongKerb = 7;
    const PointPlan& stand = stands->points[0];
    const double yaw = stand.yaw * 3.14159265358979 / 180;
    Node cab = Named("Cab_00");
    cab.id = "cab0";
    cab.tmpl = "templates/vehicles/Cab.json";
    // Seven metres straight ahead of the stand's heading: for a yaw of 90 that is x + 7 with z
    // unchanged. The cab looks the same way as the stand.
    cab.At(Round2(stand.x + std::sin(yaw) * kAlongKerb), stand.y, Round2(stand.z + std::cos(yaw) * kAlongKerb)).Yaw(stand.yaw);
    root.Add(std::move(cab));
    return root;
}

// Authored crowds: a destination's own asset per navigation place, the city's crowd slots at a
// few more shop fronts, and the shop window's display people.
constexpr const char* kCityCrowds = "data/city/CrowdFronts.json";
constexpr const char* kShopWindowExhibition = "data/city/ShopWindowExhibition.json";
constexpr int kCrowdState = 101;  // the pedestrian brain's crowd state
// Slots take their skin from these lists in turn and start again at the end. ExhibitionFile reads
// the first six by index, so the list must not get shorter than that.
constexpr int kCrowdSkins[] = {4, 7, 5, 8, 6, 9};
constexpr int kGuardSkins[] = {4, 5, 6};
// Written to the files as a number under CrowdType, so the values are part of the format and
// cannot be reordered.
enum CrowdKind { kCrowdIdle = 0, kCrowdTalk = 1, kCrowdGuard = 2 };

std::string DestinationCrowdAddress(const std::string& id) {
    return "data/city/Crowd_" + id + ".json";
}

// x, y, z, w for a turn about the vertical, each rounded to four decimals: 180 degrees gives 0, 1,
// 0, 0. Rounding turns the cosine's tiny remainder into a plain 0.
Value YawQuat(double yawDeg) {
    const double h = yawDeg * 3.14159265358979 / 360;
    Value q = Value::MakeArray();
    q.Push(0.0);
    q.Push(std::round(std::sin(h) * 10000) / 10000);
    q.Push(0.0);
    q.Push(std::round(std::cos(h) * 10000) / 10000);
    return q;
}

// Slots in front of a facade spot (which faces the facade, the street behind it): `along` to the
// spot's right, `back` towards the street.
struct CrowdSlotPlan {
    // Metres and degrees relative to the spot. A slot with a yaw of 0 faces the facade and one
    // with 180 the street; a negative `back` is nearer the facade than the spot itself.
    double along, back, yaw;
    int kind;
};

std::vector<CrowdSlotPlan> FrontCrowd(bool full) {
    std::vector<CrowdSlotPlan> slots;
    // Door guards either side of the door, facing the street.
    slots.push_back({-1.4, -0.4, 180, kCrowdGuard});
    slots.push_back({1.4, -0.4, 180, kCrowdGuard});
    // A talking group round a point along the front, each facing its middle.
    const int talkers = full ? 4 : 3;
    for (int i = 0; i < talkers; ++i) {
        const double a = 2 * 3.14159265358979 * i / talkers;
        // The group stands on a circle of 0.8 m round a point 3.6 m to the right and 1.2 m back.
        // The second of four talkers has da = 0.8 and db = 0, so it is to the right of the middle,
        // and atan2(-0.8, 0) turns it by -90 degrees to look left at it.
        const double da = std::sin(a) * 0.8, db = std::cos(a) * 0.8;
        // Facing the middle: the heading from the slot back to the centre, in the spot's frame.
        slots.push_back({3.6 + da, 1.2 + db, std::atan2(-da, db) * 180 / 3.14159265358979, kCrowdTalk});
    }
    if (full) {
        slots.push_back({-3.8, 1.0, 90, kCrowdIdle});
        slots.push_back({-4.9, 1.7, 120, kCrowdIdle});
    }
    return slots;
}

// One crowd area of slots round a spot, in world coordinates.
Value CrowdArea(const PointPlan& spot, const std::vector<CrowdSlotPlan>& slots, size_t skinOffset) {
    const double yaw = spot.yaw * 3.14159265358979 / 180;
    // The spot's forward and right in world coordinates. For a yaw of 90 forward is +x and right
    // is -z.
    const double fx = std::sin(yaw), fz = std::cos(yaw), rx = std::cos(yaw), rz = -std::sin(yaw);
    Value data = Value::MakeArray();
    // Counts slots of both kinds together. Starting from the caller's offset gives neighbouring
    // crowds different people in the same places.
    size_t n = skinOffset;
    for (const CrowdSlotPlan& slot : slots) {
        const int skin = slot.kind == kCrowdGuard ? kGuardSkins[n % std::size(kGuardSkins)]
                                                  : kCrowdSkins[n % std::size(kCrowdSkins)];
        // The 720 added below keeps the sum positive before fmod, which would hand back a negative
        // remainder otherwise. A spot at 30 with a talker at -90 comes to 660 and ends at 300.
        ++n;
        // The slot's heading in the spot's frame: 0 faces the facade like the spot.
        double facing = std::fmod(spot.yaw + slot.yaw + 720, 360);
        // Right by `along`, against the heading by `back`: for a spot at (10, 20) with yaw 0, a
        // slot of 3.6 and 2 lands at (13.6, 18). The height is the spot's own.
        data.Push(Fields({{"GraphicIndex", skin},
                          {"InitStateIndex", kCrowdState},
                          {"Position", Vec(Round2(spot.x + rx * slot.along - fx * slot.back), spot.y,
                                           Round2(spot.z + rz * slot.along - fz * slot.back))},
                          {"Rotation", YawQuat(std::round(facing * 10) / 10)},
                          {"CrowdType", slot.kind}}));
    }
    return Fields({{"PedestrianData", data}});
}

std::string CrowdAreaFile(const Value& crowds) {
    return "{\"type\": \"PedestrianCrowdAreaSetting\", \"fields\": " + Text(Fields({{"Crowds", crowds}})) + "}\n";
}

// The shop window's display people in a row before its glass, facing the street.
std::string ExhibitionFile(const PointPlan& window) {
    static const char* const kPoses[] = {"data/npc/posing/PoseStand.json", "data/npc/posing/PoseWatch.json",
                                         "data/npc/posing/PoseCheer.json"};
    const double yaw = window.yaw * 3.14159265358979 / 180;
    const double fx = std::sin(yaw), fz = std::cos(yaw), rx = std::cos(yaw), rz = -std::sin(yaw);
    Value people = Value::MakeArray();
    for (int i = 0; i < 6; ++i) {
        // Six places 0.9 m apart, centred on the window: -2.25 to 2.25.
        const double along = (i - 2.5) * 0.9;
        // 0.7 m ahead of the window and turned the way it faces. The six skins differ from person
        // to person, while the three poses come round twice.
        people.Push(Fields({{"GraphicIndex", kCrowdSkins[i]},
                            {"Position", Vec(Round2(window.x + rx * along + fx * 0.7), window.y,
                                             Round2(window.z + rz * along + fz * 0.7))},
                            {"Rotation", YawQuat(window.yaw)},
                            {"TargetController", kPoses[i % 3]}}));
    }
    return "{\"type\": \"ExhibitionData\", \"fields\": " + Text(Fields({{"People", people}})) + "}\n";
}

std::vector<GeneratedFile> CrowdFiles(const CityPlan& plan) {
    std::vector<GeneratedFile> files;
    if (const PointGroupPlan* g = FindGroup(plan, "Destinations"))
        for (const PointPlan& p : g->points) {
            Value crowds = Value::MakeArray();
            // The number of files so far serves as the skin offset, 0 for the first destination
            // and 1 for the second, because nothing else has been added yet.
            crowds.Push(CrowdArea(p, FrontCrowd(true), files.size()));
            files.push_back({DestinationCrowdAddress(p.name), CrowdAreaFile(crowds)});
        }
    if (const PointGroupPlan* g = FindGroup(plan, "CrowdFronts")) {
        Value crowds = Value::MakeArray();
        // All shop fronts go into one file as separate areas, unlike the destinations, which have
        // a file each so that they can be streamed one at a time.
        for (size_t i = 0; i < g->points.size(); ++i) crowds.Push(CrowdArea(g->points[i], FrontCrowd(false), i));
        files.push_back({kCityCrowds, CrowdAreaFile(crowds)});
    }
    if (const PointGroupPlan* doors = FindGroup(plan, "HingedDoors"))
        for (const PointPlan& p : doors->points)
            if (p.name.rfind("ShopWindow", 0) == 0) {
                // There is one exhibition address, so the first shop window gets the display and
                // the search ends there.
                files.push_back({kShopWindowExhibition, ExhibitionFile(p)});
                break;
            }
    return files;
}

// A crowd controller at each destination, streaming its own asset, and the shop window's display.
Node Destinations(const CityPlan& plan) {
    Node root = Named("Destinations");
    root.id = "destinations";
    if (const PointGroupPlan* g = FindGroup(plan, "Destinations"))
        for (const PointPlan& p : g->points) {
            Node n = Point(p);
            // The name and id get a prefix, but the crowd's address and the travel id are built
            // from the plain spot name, as CrowdFiles and the teleport know it.
            n.name = "Destination_" + p.name;
            n.id = "destination_" + p.name;  // the destination intros drive its crowd
            // Its teleport's id, which the teleport event carries.
            n.components.push_back(Component("DestinationController",
                                              Fields({{"areaSetting", DestinationCrowdAddress(p.name)},
                                                      {"boundingDestinationID", "TRAVEL_" + p.name}})));
            root.Add(std::move(n));
        }
    // The node needs no position: the people's places in the data are already world coordinates.
    Node window = Named("ShopWindowExhibition");
    window.components.push_back(Component("ExhibitionController",
                                          Fields({{"exhibitionTemplate", "templates/npc/DisplayPerson.json"},
                                                  {"data", kShopWindowExhibition}})));
    root.Add(std::move(window));
    return root;
}

// The hideouts at their spots, switched off until the main-menu tutorial is done (the City's
// hideout manager switches them); each one's spawn point is part of its template.
Node Hideouts(const CityPlan& plan) {
    Node root = Named("HideoutPoints");
    root.id = "hideoutPoints";
    if (const PointGroupPlan* spots = FindGroup(plan, "HideoutSpots"))
        for (size_t i = 0; i < spots->points.size(); ++i) {
            const PointPlan& p = spots->points[i];
            Node n = Named(p.name);
            // Numbered by place in the plan, so the first hideout, which TutorialMissionFiles
            // builds its fight round, is hideout0.
            n.id = "hideout" + std::to_string(i);
            n.tmpl = "templates/world/Hideout.json";
            n.active = false;
            n.At(p.x, p.y, p.z).Yaw(p.yaw);
            root.Add(std::move(n));
        }
    return root;
}

// The job centre at its door spot, facing its facade like the spot does.
Node JobCentres(const CityPlan& plan) {
    Node root = Named("JobCentres");
    root.id = "jobCentres";
    if (const PointGroupPlan* spots = FindGroup(plan, "JobCentreSpots"))
        for (const PointPlan& p : spots->points) {
            const std::string prefix = "JobCentreSpot_";
            // Other points in the group are passed over. The prefix is swapped for a shorter one,
            // so JobCentreSpot_North, say, would become JobCentre_North.
            if (p.name.rfind(prefix, 0) != 0) continue;
            Node n = Named("JobCentre_" + p.name.substr(prefix.size()));
            n.tmpl = "templates/world/JobCentre.json";
            n.At(p.x, p.y, p.z).Yaw(p.yaw);
            root.Add(std::move(n));
        }
    return root;
}

// Puts the city together under a single root. The builders write into one file, so the ids they
// give out must not clash, and references between them, such as a batch to its buildings, stay
// within it. The root is at the origin and unscaled, which makes the plan's coordinates usable as
// they are.
std::string TemplateFile(const CityPlan& plan) {
    Node root = Named("GeneratedCity");
    root.id = "city";
    root.Add(Sun());
    root.Add(StartCamera(plan.defaultSpawn));
    root.Add(Ground());
    root.Add(Sidewalks());
    root.Add(Markings());
    root.Add(Buildings(plan));
    root.Add(Park(plan));
    root.Add(StreetLights());
    root.Add(Boundary());
    root.Add(SpawnPoints(plan));
    root.Add(Spots(plan));
    root.Add(DeathCameraTrack());
    root.Add(RoadWorks(plan));
    root.Add(WorldObjects(plan));
    root.Add(IntroStages(plan));
    root.Add(Guards(plan));
    root.Add(DoorSigns(plan));
    root.Add(MapMarks(plan));
    root.Add(CustomisationShops(plan));
    root.Add(ParkedCabs(plan));
    root.Add(Destinations(plan));
    root.Add(Hideouts(plan));
    root.Add(JobCentres(plan));
    root.Add(NavZoneTriggers());
    std::string out = "{\"root\": ";
    root.Write(out, 0);
    return out + "}\n";
}

// Recovery aids by the first start: the anti-stuck route (street centres round the spawn's block,
// in driving order, no point twice) and two parked cars for the tutorial.
std::vector<GeneratedFile> RecoveryFiles(const CityPlan& plan) {
    const PointPlan& spawn = plan.defaultSpawn;
    // The index of the block span that holds a coordinate, from one street centre to the next.
    // Subtracting half a street measures from the centre of the first street and not from its
    // outer edge. The clamp keeps a point outside the grid on the nearest block, so that both k
    // and k + 1 are real streets.
    auto blockOf = [](double v) {
        const int k = static_cast<int>(std::floor((v + L::HalfExtent() - L::kStreetWidth * 0.5) / L::Pitch()));
        return std::clamp(k, 0, L::kBlocks - 1);
    };
    const double x0 = L::StreetCenter(blockOf(spawn.x)), x1 = L::StreetCenter(blockOf(spawn.x) + 1);
    const double z0 = L::StreetCenter(blockOf(spawn.z)), z1 = L::StreetCenter(blockOf(spawn.z) + 1);
    constexpr int kPerSide = 4;
    struct Corner {
        double x, z;
    };
    // North up the west street, east, south, then west back towards the start.
    const Corner corners[5] = {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}, {x0, z0}};
    Node route = Named("AntiStuckRoute");
    Value refs = Value::MakeArray();
    int index = 0;
    // Each side gives its start corner and the points at a quarter, a half and three quarters, but
    // not its end, which is the next side's start. That makes 16 points with no repeats; the fifth
    // corner is there only as the end of the last side.
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < kPerSide; ++k) {
            const double f = static_cast<double>(k) / kPerSide;
            const Corner& a = corners[side];
            const Corner& b = corners[side + 1];
            char id[32];
            std::snprintf(id, sizeof id, "route_%02d", index++);
            Node p = Named(id);
            p.id = id;
            p.At(Round2(a.x + (b.x - a.x) * f), 0, Round2(a.z + (b.z - a.z) * f));
            route.Add(std::move(p));
            refs.Push(Ref(id));
        }
    route.components.push_back(Component("ListPointForAntiStuckManager", Fields({{"points", refs}})));

    // At the kerb of the spawn's street, facing the right-hand lane's way, ahead of the start.
    Node cars = Named("TutorialCars");
    Value seats = Value::MakeArray();
    // 1.3 m in from the street's east kerb, which is the right-hand side for a car heading along
    // +z. The cars have no yaw, so that is the way they face.
    const double kerbX = L::StreetCenter(blockOf(spawn.x)) + L::kStreetWidth * 0.5 - 1.3;
    for (int i = 0; i < 2; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "tutorialCar_%02d", i);
        Node car = Named(id);
        car.id = id;
        car.tmpl = "templates/vehicles/Car.json";
        // 8 and 16 m north of the spawn, so there is room between the two.
        car.At(Round2(kerbX), 0, Round2(spawn.z + 8 + 8 * i));
        cars.Add(std::move(car));
        // The list takes the seat inside each car and not the car, so the template has to keep an
        // object with the id "seat".
        seats.Push(Ref(std::string(id) + "/seat"));
    }
    cars.components.push_back(Component("ActiveAllCarNonTrafficController", Fields({{"listVehicleInteractives", seats}})));

    std::vector<GeneratedFile> files;
    // Two separate template files, each with its own root, so either can be loaded without the
    // other. The pointers refer to the local nodes above, which outlive the loop.
    for (auto& [address, node] : {std::pair<const char*, Node*>{kAntiStuckRoute, &route}, {kTutorialCars, &cars}}) {
        std::string out = "{\"root\": ";
        node->Write(out, 0);
        files.push_back({address, out + "}\n"});
    }
    return files;
}

// A box trigger standing on the ground.
Value GroundTrigger(double w, double h, double d) {
    // The centre is raised by half the height, so a node at height 0 gets a trigger standing on
    // the ground and not one half sunk into it.
    Value size = Vec(w, h, d);
    return Component("BoxCollider", Fields({{"isTrigger", true}, {"size", size}, {"center", Vec(0, h * 0.5, 0)}}));
}

// A story zone: the trigger that offers its mission, under a glowing ring.
Node MissionZone(const char* missionId, double x, double z) {
    Node n = Named(std::string("Zone_") + missionId, "Trigger");
    n.id = std::string("zone_") + missionId;
    n.At(Round2(x), 0, Round2(z));
    Value c = Component("RegisterMissionByZoneController", Fields({{"idMission", missionId}}));
    // The component has an id of its own next to the node's, so the registration can be addressed
    // directly. Both end in the mission id.
    c.Set("id", std::string("register_") + missionId);
    n.components.push_back(c);
    n.components.push_back(GroundTrigger(3, 3, 3));
    Node ring = Named("Ring");
    // As wide as the trigger, so what the player sees on the ground is where the mission is
    // offered.
    ring.At(0, 0.03, 0).Scale(3, 0.04, 3);
    ring.Shape("Cube", "LampGlow");
    n.Add(std::move(ring));
    return n;
}

// The story missions by where a new profile starts (the spawner, at the origin, takes the spawn
// point nearest it): the rob-car zone a few steps behind the start with its car at the kerb
// further on, and the round-the-block mission's zone, start zone, route nodes and map posts on
// the far side of and round the start's block.
std::vector<GeneratedFile> StoryMissionFiles(const CityPlan& plan) {
    if (plan.spawnPoints.empty()) return {};
    // The search for the spawn point nearest the origin. On equal distances the earlier one stays,
    // because only a strictly smaller distance replaces it. StoryModuleFiles repeats this search
    // and must agree with it, as its zones are spaced round these.
    const PointPlan* first = &plan.spawnPoints[0];
    for (const PointPlan& p : plan.spawnPoints)
        if (std::hypot(p.x, p.z) < std::hypot(first->x, first->z)) first = &p;
    const PointPlan& spawn = *first;
    auto blockOf = [](double v) {
        const int k = static_cast<int>(std::floor((v + L::HalfExtent() - L::kStreetWidth * 0.5) / L::Pitch()));
        return std::clamp(k, 0, L::kBlocks - 1);
    };
    const double x0 = L::StreetCenter(blockOf(spawn.x)), x1 = L::StreetCenter(blockOf(spawn.x) + 1);
    const double z0 = L::StreetCenter(blockOf(spawn.z)), z1 = L::StreetCenter(blockOf(spawn.z) + 1);
    const double midX = (x0 + x1) * 0.5, midZ = (z0 + z1) * 0.5;
    // The start's own street and the sidewalk across the block from it.
    const bool westSide = spawn.x - x0 < x1 - spawn.x;
    const double street = westSide ? x0 : x1, toStreet = westSide ? -1 : 1;
    // 2 m in from the kerb on the side of the block away from the start. A start on the west side
    // uses the east sidewalk, and the other way round.
    const double farWalk = westSide ? x1 - L::kStreetWidth * 0.5 - 2 : x0 + L::kStreetWidth * 0.5 + 2;
    auto glow = [](Node& n) { n.Shape("Cube", "LampGlow"); };
    Node places = Named("StoryMissionPlaces");
    places.Add(MissionZone("rob_car_mission", spawn.x, spawn.z - 4.5));
    places.Add(MissionZone("go_to_destination", farWalk, midZ - 7));
    Node chain = Named("Chain_go_to_destination");
    Value posts = Value::MakeArray();
    // One post on each of the west, north and east streets; the south street has none.
    const double postAt[3][2] = {{x0, z0 + (z1 - z0) * 0.75}, {midX, z1}, {x1, z0 + (z1 - z0) * 0.75}};
    for (int i = 0; i < 3; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "post_%02d", i);
        // Skips the five characters of "post_", so post_00 gives the node name Post_00.
        Node post = Named(std::string("Post_") + (id + 5), "Trigger");
        post.tag = "Bot";
        post.At(Round2(postAt[i][0]), 0, Round2(postAt[i][1]));
        Value c = Component("CheckInsideZoneController", Fields({{"targetActiveZone", 4}, {"task", 1}, {"idTask", id}}));
        // The id is set on the component and not on the node, so the references collected in
        // `posts` lead to the component the chain has to work with.
        c.Set("id", id);
        post.components.push_back(c);
        post.components.push_back(GroundTrigger(4, 3, 4));
        Node pole = Named("Pole");
        pole.At(0, 1.2, 0).Scale(0.3, 2.4, 0.3);
        glow(pole);
        post.Add(std::move(pole));
        chain.Add(std::move(post));
        posts.Push(Ref(id));
    }
    Value chainComponent = Component("MissionActiveCotroller", Fields({{"idMission", "go_to_destination"}, {"tasks", posts}}));
    chainComponent.Set("id", "chain_go_to_destination");
    chain.components.push_back(chainComponent);
    places.Add(std::move(chain));

    // The car waits at the kerb 11 m behind the start; its marker stands on the sidewalk beside it.
    std::vector<Node> rob;
    {
        Node goal = Named("RobCarMission");
        goal.components.push_back(Component("RobCarController", Fields({{"HUD", Ref("carMarker")}})));
        goal.components.push_back(Component("MissionModuleCheckConditionHealthPlayerController"));
        rob.push_back(std::move(goal));
        Node car = Named("TargetCar");
        car.id = "targetCar";
        car.tmpl = "templates/vehicles/Car.json";
        // toStreet is -1 for a start by the west street, so the car stands on the side of the
        // street next to the start's block, 1.3 m in from the kerb.
        car.At(Round2(street - toStreet * (L::kStreetWidth * 0.5 - 1.3)), 0, Round2(spawn.z - 11));
        rob.push_back(std::move(car));
        Node marker = Named("CarMarker");
        marker.id = "carMarker";
        marker.At(Round2(spawn.x + toStreet), 0, Round2(spawn.z - 11));
        marker.components.push_back(Component("ConditionInteractiveItem", Fields({{"disInteractive", 3}})));
        Node arrow = Named("Arrow");
        arrow.At(0, 2.2, 0).Scale(0.4, 0.4, 0.4);
        glow(arrow);
        marker.Add(std::move(arrow));
        rob.push_back(std::move(marker));
    }
    // Six nodes on the street centres round the block, counter-clockwise from the west street.
    std::vector<Node> go;
    {
        // North up the west street, east along the north one and south down the east one,
        // whichever side the start is on. Middles and corners alternate, so no leg is longer than
        // half a block side.
        const double nodes[6][2] = {{x0, midZ}, {x0, z1}, {midX, z1}, {x1, z1}, {x1, midZ}, {x1, z0}};
        Node route = Named("RouteMission");
        Value refs = Value::MakeArray();
        for (int i = 0; i < 6; ++i) {
            char id[32];
            std::snprintf(id, sizeof id, "node_%02d", i);
            Node n = Named(std::string("Node_") + (id + 5));
            n.id = id;
            n.At(Round2(nodes[i][0]), 0, Round2(nodes[i][1]));
            route.Add(std::move(n));
            refs.Push(Ref(id));
        }
        // The manager visits the nodes in the order of the list. The three markers are found by
        // the ids given to RouteMarker just below.
        route.components.push_back(Component(
            "NodeInMissionDestinationManager",
            Fields({{"HUD", Ref("routeMarker")}, {"litterHUD", Ref("smallMarker")}, {"bigHUD", Ref("bigMarker")},
                    {"disInteractiveInCar", 6}, {"disInteractiveOutCar", 2.5}, {"listNodeToCome", refs}})));
        route.components.push_back(Component("MissionModuleCheckConditionHealthPlayerController"));
        go.push_back(std::move(route));
        go.push_back(RouteMarker("routeMarker", "smallMarker", "bigMarker"));
        Node start = Named("StartZone", "Trigger");
        // Centred on the middle of the far sidewalk and 6 m deep, so it ends 3 m short of the
        // middle on each side. The zone that offers the mission, 7 m to the south and 3 m deep,
        // stays clear of it.
        start.At(Round2(farWalk), 0, Round2(midZ));
        start.components.push_back(Component("StartMissionController", Fields({{"tagCollider", "Player"}})));
        start.components.push_back(GroundTrigger(6, 3, 6));
        go.push_back(std::move(start));
        Node follower = Named("FollowerRing");
        follower.components.push_back(Component("FollowPlayerController", Fields({{"isFollow", true}})));
        Node ring = Named("Ring");
        ring.At(0, 0.03, 0).Scale(1.6, 0.03, 1.6);
        glow(ring);
        follower.Add(std::move(ring));
        go.push_back(std::move(follower));
    }
    std::string placesText = "{\"root\": ";
    places.Write(placesText, 0);
    // The zones form a template with one root, while each mission is a scene with a list of
    // objects.
    return {{kStoryMissionPlaces, placesText + "}\n"}, {kMissionRobCarScene, SceneText(rob)}, {kMissionGoToScene, SceneText(go)}};
}


// The mission-module missions: their zones along the far sidewalk of the start's block, north of
// the round-the-block zone, each mission's scene laid out round its zone.
std::vector<GeneratedFile> StoryModuleFiles(const CityPlan& plan) {
    if (plan.spawnPoints.empty()) return {};
    const PointPlan* first = &plan.spawnPoints[0];
    for (const PointPlan& p : plan.spawnPoints)
        if (std::hypot(p.x, p.z) < std::hypot(first->x, first->z)) first = &p;
    auto blockOf = [](double v) {
        const int k = static_cast<int>(std::floor((v + L::HalfExtent() - L::kStreetWidth * 0.5) / L::Pitch()));
        return std::clamp(k, 0, L::kBlocks - 1);
    };
    // The same start block as in StoryMissionFiles. The zones there and here share the far
    // sidewalk, so their distances from midZ are to be read together: that mission's zones are at
    // -7 and 0, these at 7, -20 and 20.
    const int bx = blockOf(first->x), bz = blockOf(first->z);
    const double x0 = L::StreetCenter(bx), x1 = L::StreetCenter(bx + 1);
    const double z0 = L::StreetCenter(bz), z1 = L::StreetCenter(bz + 1);
    const double midZ = (z0 + z1) * 0.5;
    const bool westSide = first->x - x0 < x1 - first->x;
    const double farWalk = westSide ? x1 - L::kStreetWidth * 0.5 - 2 : x0 + L::kStreetWidth * 0.5 + 2;
    const double farStreet = westSide ? x1 : x0;
    const double defenceZ = midZ + 7;
    // The neighbouring block's sidewalk across the far street holds the other zones.
    const double nextWalk = farStreet + (westSide ? 1 : -1) * (L::kStreetWidth * 0.5 + 2);
    // Sixteen metres apart along the neighbouring sidewalk, enough to keep the 3 m triggers apart.
    // The missions' own points are measured from these, so moving a zone moves its scene too.
    const double holdoutZ = midZ - 10, takeDownZ = midZ + 6, escortZ = midZ + 22;
    Node places = Named("StoryModulePlaces");
    places.Add(MissionZone("wave_defence_mission", farWalk, defenceZ));
    places.Add(MissionZone("wave_holdout_mission", nextWalk, holdoutZ));
    places.Add(MissionZone("take_down_mission", nextWalk, takeDownZ));
    places.Add(MissionZone("escort_mission", nextWalk, escortZ));
    const double followZ = midZ - 20;
    places.Add(MissionZone("follow_car_mission", farWalk, followZ));
    const double escapeZ = midZ + 20;
    places.Add(MissionZone("escape_cop_mission", farWalk, escapeZ));

    // Adds numbered child points to a node and returns references to them in the same order, ready
    // for a component's list. The places are used as world coordinates, so the parent has to stay
    // at the origin. A prefix may be used once per scene, or the ids would repeat.
    auto points = [](Node& parent, const char* prefix, const std::vector<std::pair<double, double>>& at) {
        Value refs = Value::MakeArray();
        for (size_t i = 0; i < at.size(); ++i) {
            char id[40];
            std::snprintf(id, sizeof id, "%s_%02zu", prefix, i);
            Node point = Named(id);
            point.id = id;
            point.At(Round2(at[i].first), 0, Round2(at[i].second));
            parent.Add(std::move(point));
            refs.Push(Ref(id));
        }
        return refs;
    };
    auto marker = [](const char* id) {
        Node m = Named("TargetMarker");
        m.id = id;
        Node arrow = Named("Arrow");
        arrow.Scale(0.4, 0.4, 0.4);
        arrow.Shape("Cube", "LampGlow");
        m.Add(std::move(arrow));
        return m;
    };
    // The HUD instance and the component that fills its result tables. It refers to "waves", so
    // the scene must hold a wave controller with that id.
    auto results = [](std::vector<Node>& objects, const char* hudTemplate) {
        Node hud = Named("MissionHud");
        hud.id = "hud";
        hud.tmpl = hudTemplate;
        objects.push_back(std::move(hud));
        Node bindings = Named("ResultBindings");
        bindings.components.push_back(Component(
            "WrapperDataForUIMissionDefendController",
            Fields({{"_tableEndStuntContext", Ref("hud/tables")}, {"canvas", Ref("hud")}, {"_enemyWavesController", Ref("waves")}})));
        objects.push_back(std::move(bindings));
    };
    // A wave scene: the crate 5 m on from the zone, four spawn points along the sidewalk both ways
    // and on the street beside it.
    auto waveScene = [&](double wx, double wz, double street, bool repeat, std::vector<const char*> waveIds) {
        std::vector<Node> objects;
        const double tx = wx, tz = wz + 5;
        Node root = Named(repeat ? "WaveHoldout" : "WaveDefence");
        Value waves = Value::MakeArray();
        // A file address followed by # and the id of one entry in it, so several waves can live in
        // one file.
        for (const char* w : waveIds) waves.Push(std::string("data/missions/story/DefendWaves.json#") + w);
        Value looks = Value::MakeArray();
        for (const char* skin : {"ManRed", "ManGreen", "ManGrey", "WomanPurple"})
            looks.Push(std::string("data/npc/skins/") + skin + ".json");
        // Two points on the sidewalk 16 m either side of the crate and two on the street 8 m
        // either side, so attackers come from more than one direction.
        Value spawns = points(root, "spawn", {{wx, tz + 16}, {wx, tz - 16}, {street, tz + 8}, {street, tz - 8}});
        Value controller = Component(
            "EnemyWavesController",
            Fields({{"targetDefend", Ref("defendTarget")}, {"_botsManager", Ref("waveBots")}, {"timeBetweenOfWaves", 6},
                    {"listOfEnemyWaves", waves}, {"isStart", true}, {"isRepeat", repeat}}));
        // The name by which the HUD bindings and the mission components find this controller. The
        // bots manager and the ticks get theirs in the same way.
        controller.Set("id", "waves");
        root.components.push_back(controller);
        Value bots = Component("BotsManager", Fields({{"timeDelaySpawn", 1.5}, {"graphicDatas", looks},
                                                      {"config", "data/npc/MissionEnemyTutorialRusher.json"},
                                                      {"listOfPointsSpawnBot", spawns}, {"botHpMultiply", 0.5}}));
        bots.Set("id", "waveBots");
        root.components.push_back(bots);
        // The two kinds of wave mission part here. A holdout repeats its waves against a clock
        // with a maxTime of 120; a defence plays its list and has no ticks controller.
        if (repeat) {
            Value ticks = Component("TicksController", Fields({{"maxTime", 120}}));
            ticks.Set("id", "ticks");
            root.components.push_back(ticks);
            root.components.push_back(Component("WapperSurvivalMission",
                                                Fields({{"_uIController", Ref("hud/survival")},
                                                        {"_enemyWavesController", Ref("waves")}, {"_ticksController", Ref("ticks")}})));
        } else {
            root.components.push_back(Component("WapperDefendMission", Fields({{"_enemyWavesController", Ref("waves")}})));
        }
        root.components.push_back(Component("MissionModuleCheckConditionHealthPlayerController"));
        objects.push_back(std::move(root));
        Node target = Named("DefendTarget");
        target.id = "defendTarget";
        target.At(Round2(tx), 0, Round2(tz));
        Node crate = Named("Crate");
        crate.At(0, 0.6, 0).Scale(1.2, 1.2, 1.2);
        crate.Shape("Cube", "Wood");
        target.Add(std::move(crate));
        objects.push_back(std::move(target));
        results(objects, repeat ? "ui/SurvivalHUD.json" : "ui/WaveDefenceHUD.json");
        // These bindings name parts of the wave defence HUD, such as its notice and clock, and are
        // added only when that HUD is the one in the scene.
        if (!repeat) {
            Node ui = Named("WaveHudBindings");
            Value elements = Value::MakeArray();
            for (const char* id : {"hud/descriptionPanel", "hud/missionName", "hud/missionDescription"}) elements.Push(Ref(id));
            ui.components.push_back(Component(
                "ActivitiesUIManager",
                Fields({{"_enemyWavesController", Ref("waves")}, {"missionName", Ref("hud/missionName")},
                        {"missionDescription", Ref("hud/missionDescription")}, {"noticeText", Ref("hud/notice")},
                        {"elements", elements}, {"NumberEnemyOfWave", Ref("hud/enemies")}, {"Clock", Ref("hud/clock")},
                        {"btnCloseDescription", Ref("hud/closeDescription")}})));
            objects.push_back(std::move(ui));
        }
        return objects;
    };
    std::vector<Node> defence = waveScene(farWalk, defenceZ, farStreet, false, {"wave_1", "wave_2", "wave_3"});
    std::vector<Node> holdout = waveScene(nextWalk, holdoutZ, farStreet, true, {"wave_1", "wave_2"});

    // Take down: three bots pace between two points 12 m on; the first is marked.
    std::vector<Node> takeDown;
    {
        Node root = Named("TakeDown");
        const double tz = takeDownZ + 12;
        // Three points for three bots, in a small triangle so that they do not start inside one
        // another. The patrol line is 8 m long and shared.
        Value spawns = points(root, "spawn", {{nextWalk, tz}, {nextWalk + 1.5, tz + 2}, {nextWalk - 1.5, tz + 2}});
        Value patrol = points(root, "patrol", {{nextWalk, tz + 6}, {nextWalk, tz - 2}});
        root.components.push_back(Component(
            "AddHUDForTargetController",
            Fields({{"maxNumberBot", 3}, {"HUD", Ref("marker")}, {"config", "data/missions/story/WaveBot.json"},
                    {"listOfPointsSpawnBot", spawns}, {"listOfPointsPatrol", patrol}})));
        root.components.push_back(Component("MissionModuleCheckConditionHealthPlayerController"));
        takeDown.push_back(std::move(root));
        takeDown.push_back(marker("marker"));
    }
    // Escort: the capped bot walks from beside the zone along the sidewalk 24 m south.
    std::vector<Node> escort;
    {
        Node root = Named("Escort");
        // Starts 2 m south of the zone and ends 26 m south of it, which makes the walk 24 m. The
        // list order is the walking order.
        Value spawns = points(root, "spawn", {{nextWalk, escortZ - 2}});
        Value route = points(root, "route", {{nextWalk, escortZ - 8}, {nextWalk, escortZ - 16}, {nextWalk, escortZ - 26}});
        Value module = Component(
            "AddHUDForTargetController",
            Fields({{"maxNumberBot", 1}, {"spawnCustomBot", true}, {"customSkinBot", "templates/npc/EscortSkin.json"},
                    {"customSkinAvatar", "Pedestrian_ManGrey"}, {"IsBotImmortal", true}, {"HUD", Ref("marker")},
                    {"config", "data/missions/story/WaveBot.json"}, {"listOfPointsSpawnBot", spawns},
                    {"listOfPointsPatrol", route}}));
        module.Set("id", "escorted");
        root.components.push_back(module);
        root.components.push_back(Component("EscortDutyController", Fields({{"_botController", Ref("escorted")}})));
        root.components.push_back(Component("MissionModuleCheckConditionHealthPlayerController"));
        escort.push_back(std::move(root));
        escort.push_back(marker("marker"));
    }
    // Follow the car: the player starts at the wheel in the far street's near lane; the lead car
    // waits a few lengths ahead, drives north and turns away from the block at the corner.
    std::vector<Node> follow;
    {
        // The direction across the far street, away from the start's block. Multiplying by it
        // mirrors the layout for a start on the east side, so one set of numbers does for both.
        const double away = westSide ? 1 : -1;
        // 3.5 m from the centre line, on the side of the block for the far street and on its side
        // of the north street for the turn.
        const double lane = farStreet - away * 3.5, crossLane = z1 - 3.5;
        Node root = Named("FollowCar");
        // Four points: one just ahead of the lead car, the corner, and two on the way out along
        // the cross street. The last one, path_03, is the final point below, so a point added to
        // the list changes which id that has to be.
        Value path = points(root, "path", {{lane, followZ + 14}, {lane, crossLane}, {farStreet + away * 20, crossLane},
                                           {farStreet + away * 45, crossLane}});
        Value mover = Component("PathCarController", Fields({{"autoCar", Ref("leadCar")}, {"speedRun", 8}, {"speedRotate", 3},
                                                             {"HUD", Ref("leadMarker")}, {"path", path}}));
        mover.Set("id", "pathCar");
        root.components.push_back(mover);
        root.components.push_back(Component(
            "FollowCarMissionController", Fields({{"_pathCarController", Ref("pathCar")}, {"distanceConditionStop", 25},
                                                  {"finalPoint", Ref("path_03")}, {"finalObj", Ref("finalMarker")}})));
        root.components.push_back(Component("MissionModuleCheckConditionHealthPlayerController"));
        follow.push_back(std::move(root));
        Node start = Named("PlayerStart");
        // A little above the road, 14 m behind the lead car. That is well within the 25 m given as
        // the stopping distance.
        start.At(Round2(lane), 0.2, Round2(followZ - 2));
        start.components.push_back(Component("SetPlayerPositionStartController"));
        Value caller = Component("CallVehicleController",
                                 Fields({{"range", 4}, {"VehicleObject", "templates/vehicles/Car.json"}}));
        caller.Set("id", "callVehicle");
        start.components.push_back(caller);
        start.components.push_back(Component("CallVehicleOnStart", Fields({{"_callVehicleController", Ref("callVehicle")}})));
        follow.push_back(std::move(start));
        Node car = Named("LeadCar");
        car.id = "leadCar";
        car.At(Round2(lane), 0, Round2(followZ + 12));
        Node body = Named("Body");
        body.tmpl = "templates/vehicles/traffic/TrafficVehicle1Graphic.json";
        car.Add(std::move(body));
        follow.push_back(std::move(car));
        Node lead = marker("leadMarker");
        lead.name = "LeadMarker";
        follow.push_back(std::move(lead));
        Node goal = Named("FinalMarker");
        goal.id = "finalMarker";
        // The same place as the last path point; the two have to be moved together.
        goal.At(Round2(farStreet + away * 45), 0, Round2(crossLane));
        Node ring = Named("Ring");
        ring.At(0, 0.03, 0).Scale(4, 0.04, 4);
        ring.Shape("Cube", "LampGlow");
        goal.Add(std::move(ring));
        follow.push_back(std::move(goal));
    }
    // Escape the police: from the far street's other lane south to the block's corner, then away
    // along the south street, where the car runs dry; the last node is on the sidewalk beside it.
    std::vector<Node> escape;
    {
        const double away = westSide ? 1 : -1;
        // The lane on the other side of the far street from the one the car chase uses, and the
        // lane of the south street next to the block.
        const double lane = farStreet + away * 3.5, southLane = z0 + 3.5;
        const double dryX = farStreet + away * 67;
        Node root = Named("EscapeCop");
        // Six nodes in driving order. Their numbers have a meaning further down: node_00 to
        // node_03 are tied to the four police groups, and node_04 is where the car runs dry and
        // where the camera looks.
        Value nodes = points(root, "node", {{lane, midZ + 5}, {lane, southLane}, {farStreet + away * 30, southLane},
                                            {farStreet + away * 50, southLane}, {dryX, southLane}, {dryX, z0 - 9}});
        Value route = Component(
            "NodeInMissionDestinationManager",
            Fields({{"HUD", Ref("escapeRouteMarker")}, {"litterHUD", Ref("escapeSmall")}, {"bigHUD", Ref("escapeBig")},
                    {"disInteractiveInCar", 6}, {"disInteractiveOutCar", 2.5}, {"dontCallVehicle", true},
                    {"listNodeToCome", nodes}}));
        route.Set("id", "escapeRoute");
        root.components.push_back(route);
        Value officers[4], cars[4];
        // Where the officers and cars of each group appear. The second group has two officers and
        // the rest one, so the lists differ in length and are passed on as lists.
        officers[0] = points(root, "officer1", {{farWalk, midZ - 6}});
        cars[0] = points(root, "car1", {{farStreet - away * 3.5, midZ - 14}});
        officers[1] = points(root, "officer2", {{farStreet + away * 30, z0 - 9}, {farStreet + away * 34, z0 + 9}});
        cars[1] = points(root, "car2", {{farStreet + away * 12, z0 - 3.5}});
        officers[2] = points(root, "officer3", {{farStreet + away * 50, z0 + 9}});
        cars[2] = points(root, "car3", {{farStreet + away * 38, z0 - 3.5}});
        officers[3] = points(root, "officer4", {{farStreet + away * 62, z0 - 9}});
        cars[3] = points(root, "car4", {{farStreet + away * 75, z0 - 3.5}});
        Value escapeFields = Fields({{"posPaking", Ref("escapeStart")}, {"_nodeInMissionDestinationManager", Ref("escapeRoute")},
                                     {"pointOutOfGas", Ref("node_04")}, {"escapeCam", Ref("escapeCam")}});
        // The controller has separately numbered fields in place of one list, counted from 1,
        // while nodes and arrays count from 0: node_00 goes to pointPolice1 with posPolice1 and
        // posCarPolice1.
        for (int k = 0; k < 4; ++k) {
            char key[32];
            std::snprintf(key, sizeof key, "node_%02d", k);
            escapeFields.Set("pointPolice" + std::to_string(k + 1), Ref(key));
            escapeFields.Set("posPolice" + std::to_string(k + 1), officers[k]);
            escapeFields.Set("posCarPolice" + std::to_string(k + 1), cars[k]);
        }
        root.components.push_back(Component("EscapeCopController", escapeFields));
        root.components.push_back(Component("MissionModuleCheckConditionHealthPlayerController"));
        escape.push_back(std::move(root));
        Node start = Named("PlayerStart");
        start.id = "escapeStart";
        // 17 m north of the first node and turned to face south, the way the route begins.
        start.At(Round2(lane), 0.2, Round2(escapeZ + 2)).Yaw(180);
        start.components.push_back(Component("SetPlayerPositionStartController"));
        Value caller = Component("CallVehicleController",
                                 Fields({{"range", 4}, {"VehicleObject", "templates/vehicles/Car.json"}}));
        caller.Set("id", "escapeCallVehicle");
        start.components.push_back(caller);
        start.components.push_back(
            Component("CallVehicleOnStart", Fields({{"_callVehicleController", Ref("escapeCallVehicle")}})));
        escape.push_back(std::move(start));
        escape.push_back(RouteMarker("escapeRouteMarker", "escapeSmall", "escapeBig"));
        // The cut looks down on the dry car from above the corner.
        Node cam = Named("EscapeCam");
        cam.id = "escapeCam";
        // 14 m up, 12 m back towards the block and 12 m to the north of the dry car, looking at it
        // through the node's id.
        cam.At(Round2(dryX - away * 12), 14, Round2(southLane + 12));
        Value vcam = Component("VirtualCamera", Fields({{"priority", 60}, {"lookAt", Ref("node_04")}}));
        cam.components.push_back(vcam);
        escape.push_back(std::move(cam));
    }
    std::string placesText = "{\"root\": ";
    places.Write(placesText, 0);
    return {{kStoryModulePlaces, placesText + "}\n"},
            {kMissionWaveDefenceScene, SceneText(defence)},
            {kMissionWaveHoldoutScene, SceneText(holdout)},
            {kMissionTakeDownScene, SceneText(takeDown)},
            {kMissionEscortScene, SceneText(escort)},
            {kMissionFollowCarScene, SceneText(follow)},
            {kMissionEscapeCopScene, SceneText(escape)}};
}

// The tutorial's two story missions, by the first hideout's spawn point, where a new player
// starts and the tutorial's crash happens: the fight there against two short waves of pistol bots,
// then the route from there to the nearest hideout.
std::vector<GeneratedFile> TutorialMissionFiles(const CityPlan& plan) {
    const PointGroupPlan* hideouts = FindGroup(plan, "HideoutSpots");
    if (!hideouts || hideouts->points.empty()) return {};
    // The hideout template keeps its spawn point 6 m east of its door.
    constexpr double kHideoutSpawnOffset = 6;
    // Worked out from the first hideout's door, because the spawn point itself is inside the
    // template and not in the plan. The two have to be changed together.
    const double fx = hideouts->points[0].x + kHideoutSpawnOffset, fz = hideouts->points[0].z;
    auto blockOf = [](double v) {
        const int k = static_cast<int>(std::floor((v + L::HalfExtent() - L::kStreetWidth * 0.5) / L::Pitch()));
        return std::clamp(k, 0, L::kBlocks - 1);
    };
    const double x0 = L::StreetCenter(blockOf(fx)), x1 = L::StreetCenter(blockOf(fx) + 1);
    // The centre of the nearer of the two streets beside the fight.
    const double street = fx - x0 < x1 - fx ? x0 : x1;


    // The bots come from both ways along the sidewalk and up the street, within their sight.
    std::vector<Node> survival;
    {
        Node root = Named("LetsSurvival");
        // The root stands at the fight, unlike the roots in StoryModuleFiles, which stay at the
        // origin. That is why the points' places are reduced by fx and fz.
        root.At(Round2(fx), 0, Round2(fz));
        Value spawns = Value::MakeArray();
        const std::pair<double, double> at[] = {{fx, fz + 18}, {fx, fz - 18}, {street, fz + 12}, {street, fz - 12}};
        for (size_t i = 0; i < std::size(at); ++i) {
            char id[32];
            std::snprintf(id, sizeof id, "spawn_%02zu", i);
            Node p = Named(id);
            p.id = id;
            // Children sit relative to the fight's place.
            p.At(Round2(at[i].first - fx), 0, Round2(at[i].second - fz));
            root.Add(std::move(p));
            spawns.Push(Ref(id));
        }
        Value waves = Value::MakeArray();
        for (const char* w : {"tutorial_wave_1", "tutorial_wave_2"})
            waves.Push(std::string("data/missions/story/TutorialWaves.json#") + w);
        Value controller = Component("EnemyWavesController",
                                     Fields({{"_botsManager", Ref("waveBots")}, {"timeBetweenOfWaves", 3},
                                             {"listOfEnemyWaves", waves}, {"isStart", true}, {"isRepeat", false}}));
        controller.Set("id", "waves");
        root.components.push_back(controller);
        Value looks = Value::MakeArray();
        for (const char* skin : {"ManRed", "ManGrey", "ManGreen"}) looks.Push(std::string("data/npc/skins/") + skin + ".json");
        // Bots at half health, one second apart, with an entry of the file picked by the part
        // after #.
        Value bots = Component("BotsManager", Fields({{"timeDelaySpawn", 1}, {"graphicDatas", looks},
                                                      {"config", "data/missions/story/TutorialPistolBot.json#Config"},
                                                      {"listOfPointsSpawnBot", spawns}, {"botHpMultiply", 0.5}}));
        bots.Set("id", "waveBots");
        root.components.push_back(bots);
        root.components.push_back(Component("WapperDefendMission", Fields({{"_enemyWavesController", Ref("waves")}})));
        survival.push_back(std::move(root));
        Node hud = Named("MissionHud");
        hud.id = "hud";
        hud.tmpl = "ui/WaveDefenceHUD.json";
        survival.push_back(std::move(hud));
        Node ui = Named("WaveHudBindings");
        Value elements = Value::MakeArray();
        for (const char* id : {"hud/descriptionPanel", "hud/missionName", "hud/missionDescription"}) elements.Push(Ref(id));
        ui.components.push_back(Component(
            "ActivitiesUIManager",
            Fields({{"_enemyWavesController", Ref("waves")}, {"missionName", Ref("hud/missionName")},
                    {"missionDescription", Ref("hud/missionDescription")}, {"noticeText", Ref("hud/notice")},
                    {"elements", elements}, {"NumberEnemyOfWave", Ref("hud/enemies")}, {"Clock", Ref("hud/clock")},
                    {"btnCloseDescription", Ref("hud/closeDescription")}})));
        survival.push_back(std::move(ui));
    }

    // The hideout nearest the fight, the first of equals, as the hideout manager picks it.
    const PointPlan* nearest = nullptr;
    double best = 0;
    for (const PointPlan& h : hideouts->points) {
        // Measured to the doors. The first hideout is 6 m from the fight by the way fx is set, so
        // another one is taken only if its door is nearer than that.
        const double d = std::hypot(h.x - fx, h.z - fz);
        if (!nearest || d < best) {
            nearest = &h;
            best = d;
        }
    }
    std::vector<Node> route;
    {
        Node root = Named("RouteToHideout");
        Node end = Named("Node_00");
        end.id = "node_00";
        end.At(Round2(nearest->x), 0, Round2(nearest->z));
        root.Add(std::move(end));
        Value nodes = Value::MakeArray();
        nodes.Push(Ref("node_00"));
        // A route with a single node, which uses the same manager and marker as the longer ones.
        root.components.push_back(Component(
            "NodeInMissionDestinationManager",
            Fields({{"HUD", Ref("routeMarker")}, {"litterHUD", Ref("smallMarker")}, {"bigHUD", Ref("bigMarker")},
                    {"disInteractiveInCar", 6}, {"disInteractiveOutCar", 2.5}, {"listNodeToCome", nodes}})));
        route.push_back(std::move(root));
        route.push_back(RouteMarker("routeMarker", "smallMarker", "bigMarker"));
    }
    return {{kMissionLetsSurvivalScene, SceneText(survival)}, {kMissionGoToHideoutScene, SceneText(route)}};
}

// The side missions' points at the MissionPoints spots, nearest the first start first: go-to,
// kill target and survival in turn. A go-to point's route is three sidewalk points, each 60 to
// 200 m from the one before; a kill point's target stands on a sidewalk 30 to 45 m off and walks
// a loop of four points there; a survival stand is on the park's path beside the fountain with
// four attacker spawns 25 to 35 m out. Draws nothing from the generator.
std::vector<GeneratedFile> SideMissionFiles(const CityPlan& plan) {
    const PointGroupPlan* group = FindGroup(plan, "MissionPoints");
    if (!group || group->points.empty()) return {};
    std::vector<const PointPlan*> spots;
    for (const PointPlan& p : group->points) spots.push_back(&p);
    const PointPlan& start = plan.defaultSpawn;
    auto away = [&](const PointPlan* p) { return std::hypot(p->x - start.x, p->z - start.z); };
    // The stable sort keeps the plan's order for spots at equal distance, so the numbering does
    // not depend on the library's sorting. The pointers sorted here refer to the plan.
    std::stable_sort(spots.begin(), spots.end(), [&](auto* a, auto* b) { return away(a) < away(b); });
    // The points of every loop in one flat list, for searching by distance. They are copies, so a
    // point picked from here is found again in `loops` by its coordinates. The list must not
    // change afterwards, as pick returns pointers into it.
    std::vector<GraphPoint> walk;
    for (const auto& loop : CityGraphs::PedestrianLoops())
        for (const GraphPoint& p : loop) walk.push_back(p);
    const auto loops = CityGraphs::PedestrianLoops();
    auto dist = [](double ax, double az, double bx, double bz) { return std::hypot(ax - bx, az - bz); };
    // The walk point nearest `want` metres from (x, z) within [lo, hi], not within 40 m of any
    // point in `avoid`; the first such in walking order on a tie.
    auto pick = [&](double x, double z, double lo, double hi, double want,
                    const std::vector<GraphPoint>& avoid) -> const GraphPoint* {
        // Stays null when no point passes both tests, and the callers have to allow for that.
        const GraphPoint* best = nullptr;
        double bestErr = 1e9;
        for (const GraphPoint& p : walk) {
            const double d = dist(p.x, p.z, x, z);
            if (d < lo || d > hi) continue;
            bool near = false;
            for (const GraphPoint& a : avoid) near |= dist(p.x, p.z, a.x, a.z) < 40;
            if (near) continue;
            // The strict comparison is what leaves the earlier point in place on a tie.
            if (std::abs(d - want) < bestErr) {
                bestErr = std::abs(d - want);
                best = &p;
            }
        }
        return best;
    };
    auto asset = [](const char* type, Value fields) {
        Value v = Value::MakeObject();
        v.Set("type", type);
        v.Set("fields", fields);
        return Text(v) + "\n";
    };
    const Rect park = L::Lot(L::kParkBlockX, L::kParkBlockZ);
    // These arrays are indexed by kind and have to keep the same order, which is also the order of
    // the branches below.
    const char* kinds[3] = {"goto", "kill", "survival"};
    const char* markerMaterial[3] = {"LampGlow", "Bin", "Water"};
    int counts[3] = {0, 0, 0};
    std::vector<GeneratedFile> files;
    Node root = Named("SideMissionPoints");
    for (size_t i = 0; i < spots.size(); ++i) {
        const PointPlan& spot = *spots[i];
        // Kinds take turns along the sorted list and each has its own count: seven spots give
        // three go-to, two kill and two survival points, with ids such as goto_point_02.
        const int kind = static_cast<int>(i % 3);
        const int n = counts[kind]++;
        char idBuf[32];
        std::snprintf(idBuf, sizeof idBuf, "%s_point_%02d", kinds[kind], n);
        const std::string id = idBuf;
        // The same address is used for the asset file and by the component on the point that
        // registers the mission.
        const std::string address = std::string(kSideMissionAssetDir) + id + ".json";
        const double y = L::kKerbHeight;
        if (kind == 0) {
            Value route = Value::MakeArray();
            // Begins with the spot itself, so no drop-off comes within 40 m of the start or of an
            // earlier drop-off.
            std::vector<GraphPoint> used{{spot.x, spot.y, spot.z}};
            double x = spot.x, z = spot.z;
            for (int leg = 0; leg < 3; ++leg) {
                const GraphPoint* p = pick(x, z, 60, 200, 90, used);
                // With no fitting point the route ends here with the legs found so far. The file
                // is still written.
                if (!p) break;
                route.Push(Vec(Round2(p->x), y, Round2(p->z)));
                used.push_back(*p);
                x = p->x;
                z = p->z;
            }
            files.push_back({address, asset("GotoDestinationData",
                                            Fields({{"missionId", id},
                                                    {"MissionDetails", "Delivery run " + std::to_string(n + 1)},
                                                    {"MissionDes", "Take the parcel round the three drop-offs "
                                                                   "marked on the way. On foot or at the wheel."},
                                                    {"pointsToMove", route}}))});
        } else if (kind == 1) {
            // Round the loop of the sidewalk the target stands on, four points 9 steps apart.
            const GraphPoint* at = pick(spot.x, spot.z, 30, 45, 35, {});
            Value patrol = Value::MakeArray();
            // Used when no sidewalk point lies 30 to 45 m away: the target then stands on the spot
            // itself and has no patrol.
            Value spawn = Vec(Round2(spot.x), y, Round2(spot.z));
            if (at) {
                spawn = Vec(Round2(at->x), y, Round2(at->z));
                for (const auto& loop : loops)
                    for (size_t k = 0; k < loop.size(); ++k)
                        if (&loop[k] == at || (loop[k].x == at->x && loop[k].z == at->z)) {
                            // Once a patrol is filled, a second point with the same coordinates in
                            // a loop adds nothing to it.
                            if (patrol.Size()) break;
                            for (size_t s = 0; s < 4; ++s) {
                                // Takes every third point from the target's own, wrapping round
                                // the end: in a loop of 12 starting at 10 the patrol is 10, 1, 4
                                // and 7.
                                const GraphPoint& q = loop[(k + s * 3) % loop.size()];
                                patrol.Push(Vec(Round2(q.x), y, Round2(q.z)));
                            }
                        }
            }
            Value target = Value::MakeObject();
            target.Set("spawnPoint", spawn);
            target.Set("patrolPoints", patrol);
            target.Set("ActivePoliceSystem", false);
            Value infor = Value::MakeArray();
            infor.Push(target);
            files.push_back({address, asset("KillTargetData",
                                            Fields({{"missionId", id},
                                                    {"MissionDetails", "Wanted man " + std::to_string(n + 1)},
                                                    {"MissionDes", "A dealer walks his corner near here. Find "
                                                                   "him under the red marker and take him down."},
                                                    {"isActivePoliceSystem", false},
                                                    {"infor", infor}}))});
        } else {
            // 9 m west of the fountain for even numbers and 9 m east for odd ones, so neighbouring
            // stands differ. With more than two survival points the places repeat.
            const double zx = park.CenterX() + (n % 2 ? 9 : -9), zz = park.CenterZ();
            Value spawns = Value::MakeArray();
            const double out[4] = {25, 30, 35, 28};
            for (int s = 0; s < 4; ++s) {
                // One attacker spawn in each diagonal direction, at 45, 135, 225 and 315 degrees.
                // The first is 25 m out, so about 17.7 m along both axes.
                const double a = (45 + 90 * s) * 3.14159265 / 180;
                spawns.Push(Vec(Round2(zx + std::cos(a) * out[s]), y, Round2(zz + std::sin(a) * out[s])));
            }
            Value stand = Value::MakeObject();
            stand.Set("spawnPoint", Vec(Round2(zx), y, Round2(zz)));
            stand.Set("botsSpawnPoint", spawns);
            stand.Set("countdownTime", 60);
            Value infor = Value::MakeArray();
            infor.Push(stand);
            files.push_back({address, asset("SurvivalData",
                                            Fields({{"missionId", id},
                                                    {"MissionDetails", "Hold the park " + std::to_string(n + 1)},
                                                    {"MissionDes", "A gang wants the park. Stand at the fountain "
                                                                   "for a minute and do not leave."},
                                                    {"infor", infor}}))});
        }
        Node point = Named(std::string("SidePoint_") + id, "MissionPoint");
        point.At(spot.x, spot.y, spot.z).Yaw(spot.yaw);
        char fxId[48];
        std::snprintf(fxId, sizeof fxId, "fx_%s", id.c_str());
        // The marker's id carries the mission id, which keeps it unique in a file that holds the
        // points of all side missions.
        point.components.push_back(Component("RegisterMission", Fields({{"mission", address}, {"missionFX", Ref(fxId)}})));
        point.components.push_back(GroundTrigger(2.5, 3, 2.5));
        Node fx = Named("Marker");
        fx.id = fxId;
        Node ring = Named("Ring");
        ring.At(0, 0.03, 0).Scale(2.5, 0.04, 2.5);
        ring.Shape("Cylinder", markerMaterial[kind]);
        fx.Add(std::move(ring));
        Node beam = Named("Beam");
        // A cylinder with a half height of 2.5 at 2.5: a thin beam from the ground to 5 m. Ring
        // and beam take the colour of the mission's kind.
        beam.At(0, 2.5, 0).Scale(0.35, 2.5, 0.35);
        beam.Shape("Cylinder", markerMaterial[kind]);
        fx.Add(std::move(beam));
        point.Add(std::move(fx));
        root.Add(std::move(point));
    }
    std::string text = "{\"root\": ";
    root.Write(text, 0);
    files.push_back({kSideMissionPoints, text + "}\n"});
    return files;
}
}  // namespace

// The minimap's picture: streets, sidewalks, lots, buildings and park from above, one pixel per
// metre, the city's centre in the middle.
std::string MapPictureFile(const CityPlan& plan) {
    const Rect bounds = CityLayout::Bounds();
    // One pixel per metre, so the picture's size follows the bounds. Rounding guards against a
    // width a hair under a whole number.
    const int w = static_cast<int>(std::lround(bounds.Width())), h = static_cast<int>(std::lround(bounds.Depth()));
    // The ground colour, which stays visible wherever nothing is painted over it, as on the
    // verges.
    std::vector<engine::Color32> px(static_cast<size_t>(w) * h, {92, 112, 84, 255});
    auto fill = [&](const Rect& r, engine::Color32 c) {
        // The low edge is rounded down and the high edge up, so a pixel that is partly covered
        // counts as covered. The limits keep a rectangle at or past the edge of the city within
        // the buffer. Row 0 is the south edge, at minZ.
        const int x0 = std::max(0, static_cast<int>(std::floor(r.minX - bounds.minX)));
        const int x1 = std::min(w, static_cast<int>(std::ceil(r.maxX - bounds.minX)));
        const int z0 = std::max(0, static_cast<int>(std::floor(r.minZ - bounds.minZ)));
        const int z1 = std::min(h, static_cast<int>(std::ceil(r.maxZ - bounds.minZ)));
        for (int z = z0; z < z1; ++z)
            for (int x = x0; x < x1; ++x) px[static_cast<size_t>(z) * w + x] = c;
    };
    // Painted from the bottom up: streets, then blocks, then the lots on them and last the
    // buildings. Each layer hides part of the one before, so the order cannot be changed.
    for (const Rect& r : CityLayout::Streets()) fill(r, {58, 60, 66, 255});
    for (int i = 0; i < CityLayout::kBlocks; ++i)
        for (int j = 0; j < CityLayout::kBlocks; ++j) {
            fill(CityLayout::Block(i, j), {168, 166, 158, 255});
            fill(CityLayout::Lot(i, j), CityLayout::IsPark(i, j) ? engine::Color32{86, 150, 78, 255}
                                                                  : engine::Color32{128, 120, 108, 255});
        }
    for (const BuildingPlan& b : plan.buildings) fill(b.footprint, {200, 190, 172, 255});
    std::vector<uint8_t> png;
    engine::EncodePng(w, h, px, png);
    // PNG data holds zero bytes. The constructor from two iterators keeps them, and WriteCity
    // writes in binary.
    return std::string(png.begin(), png.end());
}

// The special-NPC attack of the sudden events: its spawn points on the sidewalks, at the middle
// of each side of every built block, 2 m in from the kerb (the park has none).
std::string SpecialAttackEventFile() {
    constexpr double kIn = 2;
    Value points = Value::MakeArray();
    for (int i = 0; i < CityLayout::kBlocks; ++i)
        for (int j = 0; j < CityLayout::kBlocks; ++j) {
            if (CityLayout::IsPark(i, j)) continue;
            const Rect b = CityLayout::Block(i, j);
            const double y = CityLayout::kKerbHeight;
            // South, east, north and west side in turn, so a built block adds four points to the
            // list.
            points.Push(Vec(b.CenterX(), y, b.minZ + kIn));
            points.Push(Vec(b.maxX - kIn, y, b.CenterZ()));
            points.Push(Vec(b.CenterX(), y, b.maxZ - kIn));
            points.Push(Vec(b.minX + kIn, y, b.CenterZ()));
        }
    Value templates = Value::MakeArray();
    templates.Push("SPECIAL_NPC");
    templates.Push("SPECIAL_NPC_SHOOTER");
    return "{\"type\": \"SuddenEventLogic\", \"fields\": " +
           Text(Fields({{"eventName", "special_attack"},
                        {"Templates", templates},
                        {"spawnNumber", 4},
                        {"eventTime", 90},
                        {"eventSound", "sudden_alarm"},
                        {"hasWarning", true},
                        {"CooldownTimer", 30},
                        {"ViableSpawnPoints", points}})) +
           "}\n";
}

// The weapon chests of the sudden events: one per run at the point nearest the player, so the
// points run every 10 m round each built block's sidewalk, 2 m in from the kerb; a sparser set
// would often put the chest beyond the 20 m at which sudden objects are cleared away.
std::string WeaponChestEventFile() {
    constexpr double kIn = 2;
    constexpr double kStep = 10;
    Value points = Value::MakeArray();
    for (int i = 0; i < CityLayout::kBlocks; ++i)
        for (int j = 0; j < CityLayout::kBlocks; ++j) {
            if (CityLayout::IsPark(i, j)) continue;
            const Rect b = CityLayout::Block(i, j);
            const double y = CityLayout::kKerbHeight;
            const double x0 = b.minX + kIn, x1 = b.maxX - kIn, z0 = b.minZ + kIn, z1 = b.maxZ - kIn;
            // Each side starts at its own corner and stops before the next one, so the four
            // corners come up once each. On a side of 45 m d takes 0, 10, 20, 30 and 40, and the
            // last gap is 5 m.
            for (double d = 0; d < x1 - x0; d += kStep) {
                points.Push(Vec(x0 + d, y, z0));
                points.Push(Vec(x1 - d, y, z1));
            }
            for (double d = 0; d < z1 - z0; d += kStep) {
                points.Push(Vec(x1, y, z0 + d));
                points.Push(Vec(x0, y, z1 - d));
            }
        }
    Value templates = Value::MakeArray();
    templates.Push("WEAPON_CHEST");
    return "{\"type\": \"SuddenEventLogic\", \"fields\": " +
           Text(Fields({{"eventName", "weapon_chest"},
                        {"Templates", templates},
                        {"spawnNumber", 2},
                        {"eventTime", 90},
                        {"eventSound", ""},
                        {"hasWarning", false},
                        {"CooldownTimer", 60},
                        {"ViableSpawnPoints", points}})) +
           "}\n";
}

// Returns the files in memory without touching the disk. The seed acts through the plan alone:
// layers, materials, meshes, graphs and navigation zones do not take the plan and are the same for
// any seed.
std::vector<GeneratedFile> GenerateCity(uint64_t seed) {
    const CityPlan plan = PlanCity(seed);
    std::vector<GeneratedFile> files;
    files.push_back({"data/Layers.json", LayersFile()});
    for (const MaterialDef& m : kMaterials) files.push_back({MaterialAddress(m.name), MaterialFile(m)});
    files.push_back({kCrossingMesh, CrossingMesh()});
    files.push_back({kLaneDashesMesh, LaneDashesMesh()});
    files.push_back({kWalkableMesh, WalkableMesh()});
    // The graphs and the walkable mesh come from the same layout as the visible streets, so a
    // change to the layout reaches all of them on the next run.
    files.push_back({kPedestrianGraph, GraphFile(CityGraphs::Pedestrian(), "a", "b")});
    files.push_back({kPedestrianPaths, PedestrianPathsFile()});
    files.push_back({kTrafficLanes, GraphFile(CityGraphs::Traffic(), "from", "to")});
    files.push_back({kCityTemplate, TemplateFile(plan)});
    // Each builder's vector lives until its loop ends, so the files can be moved out of it and
    // their texts are not copied.
    for (GeneratedFile& f : AmbientFiles(plan)) files.push_back(std::move(f));
    files.push_back({kPropSpawnerConfig, PropSpawnerConfigFile(plan)});
    for (GeneratedFile& f : RecoveryFiles(plan)) files.push_back(std::move(f));
    files.push_back({kPedestrianPathConfig, PedestrianPathConfigFile()});
    for (GeneratedFile& f : StoryMissionFiles(plan)) files.push_back(std::move(f));
    files.push_back({kMapPicture, MapPictureFile(plan)});
    files.push_back({kSpecialAttackEvent, SpecialAttackEventFile()});
    for (GeneratedFile& f : StoryModuleFiles(plan)) files.push_back(std::move(f));
    for (GeneratedFile& f : CrowdFiles(plan)) files.push_back(std::move(f));
    for (GeneratedFile& f : SideMissionFiles(plan)) files.push_back(std::move(f));
    files.push_back({kWeaponChestEvent, WeaponChestEventFile()});
    for (GeneratedFile& f : NavZoneFiles()) files.push_back(std::move(f));
    for (GeneratedFile& f : TutorialMissionFiles(plan)) files.push_back(std::move(f));
    return files;
}

// Stops at the first file that fails and returns false with a message. Files written before it
// stay replaced, so the folder may then hold a mixture of two cities; running again writes them
// all afresh. `error` is left alone on success.
bool WriteCity(const std::filesystem::path& contentDir, uint64_t seed, std::string& error) {
    for (const GeneratedFile& f : GenerateCity(seed)) {
        const std::filesystem::path path = contentDir / f.address;
        std::error_code ec;
        // The result is not looked at here. If the folder could not be made, opening the file in
        // it fails and is reported below.
        std::filesystem::create_directories(path.parent_path(), ec);
        // Written beside and renamed over, so an interrupted run leaves no half-written file.
        std::filesystem::path temp = path;
        temp += ".tmp";
        {
            // Binary, because the map picture is not text and because line ends must be the same
            // on each platform.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << f.text;
            // Closed before the check, since a full disk may show only when the last buffered
            // bytes are written out. The file must also be closed before it is renamed on Windows.
            out.close();
            if (!out) {
                std::filesystem::remove(temp, ec);
                error = "cannot write " + path.string();
                return false;
            }
        }
        // Replaces an existing file of that name. The temporary file is in the same folder, so the
        // rename stays on one file system.
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            std::filesystem::remove(temp, ec);
            error = "cannot replace " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace citygen
