#!/usr/bin/env python3
"""Writes the salon's colour palette picture and places the picker on the salon screen (deterministic)."""
import colorsys
import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def write_png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, h - 1 - y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


W, H = 64, 32


def palette(x, y):
    # Hue along x; from near black at the bottom through full colour to near white at the top.
    r, g, b = colorsys.hls_to_rgb(x / (W - 1), 0.08 + 0.84 * y / (H - 1), 0.85)
    return (round(r * 255), round(g * 255), round(b * 255), 255)


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                "pivot": list(pivot)}}


def picker():
    return {
        "name": "Palette",
        "id": "palette",
        "components": [
            rect((1, 0.5), (1, 0.5), (-150, 80), (200, 100)),
            {"type": "Image", "fields": {"color": [1, 1, 1, 1], "sprite": "ui/salon/Palette.json"}},
            {"type": "PickColorFromImage", "fields": {
                "rectRootImage": {"ref": "palette"},
                "pickerTransform": {"ref": "paletteMarker"},
                "pickerColorImage": {"ref": "palettePreview"},
                "textureToPick": "textures/ui/salon/Palette.png"}},
        ],
        "children": [
            {"name": "Marker", "id": "paletteMarker", "components": [
                rect((0, 0), (0, 0), (100, 50), (14, 14)),
                {"type": "Image", "fields": {"color": [1, 1, 1, 1], "sprite": "ui/icons/Circle.json",
                                             "raycastTarget": False}}]},
            {"name": "Preview", "components": [
                rect((0.5, 0), (0.5, 0), (0, -36), (48, 48)),
                {"type": "Image", "id": "palettePreview",
                 "fields": {"color": [1, 1, 1, 1], "sprite": "ui/icons/White.json", "raycastTarget": False}}]},
        ],
    }


def main():
    write_png(os.path.join(ROOT, "textures", "ui", "salon", "Palette.png"), W, H, palette)
    with open(os.path.join(ROOT, "ui", "salon", "Palette.json"), "w") as f:
        json.dump({"type": "Sprite", "fields": {"texture": "textures/ui/salon/Palette.png", "rect": [0, 0, W, H]}}, f)
        f.write("\n")
    path = os.path.join(ROOT, "templates", "world", "HairSalon.json")
    with open(path) as f:
        salon = json.load(f)

    def screen(node):
        if node.get("name") == "SalonScreen":
            return node
        for child in node.get("children", []):
            found = screen(child)
            if found:
                return found
        return None

    children = screen(salon["root"])["children"]
    children[:] = [c for c in children if c.get("name") != "Palette"] + [picker()]
    with open(path, "w") as f:
        f.write(json.dumps(salon, indent=1) + "\n")


if __name__ == "__main__":
    main()
