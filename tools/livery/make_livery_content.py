#!/usr/bin/env python3
"""Writes the garage sticker screen template and the sticker pictures (deterministic)."""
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


def stripes(x, y):
    # Three diagonal racing stripes on a clear background; (x, y) from the bottom left.
    band = (x + y) % 64
    if band < 14:
        return (230, 40, 30, 255)
    if 20 <= band < 26:
        return (20, 20, 20, 255)
    return (0, 0, 0, 0)


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                "pivot": list(pivot)}}


def label(text, size=20):
    return {"name": "Label", "components": [rect((0, 0), (1, 1)), {"type": "Text", "fields": {
        "text": text, "fontSize": size, "alignment": 4, "color": [1, 1, 1, 1], "raycastTarget": False}}]}


def mark(id_):
    return {"id": id_, "name": "Selected", "active": False, "components": [
        rect((0, 0), (1, 0), (0, 3), (0, 6)),
        {"type": "Image", "fields": {"color": [1, 0.85, 0.2, 1], "sprite": "ui/icons/White.json", "raycastTarget": False}}]}


def button(id_, name, text, pos, size=(96, 56), anchor=(0.5, 0), extra=(), color=(0.15, 0.2, 0.3, 0.9)):
    return {"id": id_, "name": name, "components": [
        rect(anchor, anchor, pos, size),
        {"type": "Image", "fields": {"color": list(color), "sprite": "ui/icons/White.json"}},
        {"type": "Button"}, *extra], "children": [label(text)]}


def hold(id_, name, text, pos):
    return {"id": id_, "name": name, "components": [
        rect((0.5, 0), (0.5, 0), pos, (64, 64)),
        {"type": "Image", "fields": {"color": [0.2, 0.3, 0.45, 0.9], "sprite": "ui/icons/White.json"}},
        {"type": "HoldButton", "id": id_ + "Hold"}], "children": [label(text, 26)]}


def selectable(id_, name, text, pos, cls="SelectableButton", fields=None, anchor=(0.5, 0)):
    f = {"mainBtn": {"ref": id_}, "selectImage": {"ref": id_ + "Mark"}}
    f.update(fields or {})
    obj = button(id_, name, text, pos, anchor=anchor, extra=[{"type": cls, "id": id_ + "Sel", "fields": f}])
    obj["children"].append(mark(id_ + "Mark"))
    return obj


def panel(id_, name, cls, fields, children):
    return {"id": id_, "name": name, "components": [rect((0, 0), (1, 0), (0, 0), (0, 260), (0.5, 0)),
                                                    {"type": cls, "id": id_ + "Comp", "fields": fields}],
            "children": children}


def screen():
    # Camera angles: side, overview, and the customise view the screen opens on (the third).
    cams = [("camSide", "Side", 1), ("camWide", "Wide", 0), ("camClose", "Close", 3)]
    move = panel("movePanel", "MovePanel", "MoveStickerSection", {
        "camPositionBtns": [{"ref": c[0] + "Sel"} for c in cams],
        "UpHoldBtn": {"ref": "upHold"}, "DownHoldBtn": {"ref": "downHold"},
        "LeftHoldBtn": {"ref": "leftHold"}, "RightHoldBtn": {"ref": "rightHold"}}, [
        hold("up", "Up", "^", (0, 200)), hold("down", "Down", "v", (0, 120)),
        hold("left", "Left", "<", (-72, 160)), hold("right", "Right", ">", (72, 160)),
        *[selectable(c[0], c[1], c[1], (-420 + 110 * i, 160), "SelectableCamPositonBtn", {"_cameraAngle": c[2]})
          for i, c in enumerate(cams)]])
    scale = panel("scalePanel", "ScalePanel", "ScaleStickerSection", {
        "AddScaleBtn": {"ref": "scaleUpHold"}, "MinusScaleBtn": {"ref": "scaleDownHold"}}, [
        hold("scaleUp", "Bigger", "+", (40, 160)), hold("scaleDown", "Smaller", "-", (-40, 160))])
    rotate = panel("rotatePanel", "RotatePanel", "RotateStickerSection", {
        "RotateStickerRightBtn": {"ref": "turnRightHold"}, "RotateStickerLeftBtn": {"ref": "turnLeftHold"}}, [
        hold("turnLeft", "TurnLeft", "<)", (-40, 160)), hold("turnRight", "TurnRight", "(>", (40, 160))])
    actions = {"id": "actions", "name": "Actions", "components": [rect((0, 0), (1, 1))], "children": [
        move, scale, rotate,
        selectable("tabMove", "Move", "Move", (-110, 40)),
        selectable("tabScale", "Scale", "Scale", (0, 40)),
        selectable("tabRotate", "Rotate", "Rotate", (110, 40)),
        button("save", "Save", "Save", (-70, 40), anchor=(1, 0), color=(0.2, 0.5, 0.25, 0.95)),
        button("reset", "Reset", "Reset", (-180, 40), anchor=(1, 0), color=(0.55, 0.2, 0.2, 0.95)),
        {"id": "preview", "name": "Preview", "components": [
            rect((0, 1), (0, 1), (90, -150), (140, 140)), {"type": "RawImage", "fields": {"raycastTarget": False}}]}]}
    coins = {"name": "Coins", "components": [rect((1, 1), (1, 1), (-130, -40), (220, 56)),
                                             {"type": "Image", "fields": {"color": [0, 0, 0, 0.5], "sprite": "ui/icons/White.json"}}],
             "children": [
                 {"id": "coinText", "name": "Count", "components": [rect((0, 0), (1, 1), (0, 0), (-100, 0)), {
                     "type": "Text", "fields": {"text": "0", "fontSize": 24, "alignment": 4, "color": [1, 0.85, 0.2, 1],
                                                "raycastTarget": False}}]},
                 button("coinAdd", "Add", "+", (-28, 0), (44, 44), (1, 0.5), color=(0.2, 0.5, 0.25, 1))]}
    root = {"id": "screen", "name": "StickerScreen", "active": False, "layer": "UI",
            "components": [rect((0, 0), (1, 1)), {"type": "StickerCustomizeSection", "id": "screenComp", "fields": {
                "saveBtn": {"ref": "save"}, "resetBtn": {"ref": "reset"}, "freeRotateBtn": {"ref": "orbit"},
                "backBtn": {"ref": "back"}, "moveBtn": {"ref": "tabMoveSel"}, "scaleBtn": {"ref": "tabScaleSel"},
                "rotateBtn": {"ref": "tabRotateSel"}, "moveStickerSection": {"ref": "movePanelComp"},
                "scaleStickerSection": {"ref": "scalePanelComp"}, "rotateStickerSection": {"ref": "rotatePanelComp"},
                "ActionSetion": {"ref": "actions"},
                "CoinUI": {"BtnAdd": {"button": {"ref": "coinAdd"}, "transformButton": {"ref": "coinAdd"}},
                           "currencyData": "data/catalogue/Coin.json", "textCount": {"ref": "coinText"}}}}],
            "children": [actions, coins,
                         button("back", "Back", "Back", (70, -40), anchor=(0, 1)),
                         button("orbit", "FreeOrbit", "Orbit", (180, -40), anchor=(0, 1))]}
    return {"root": root}


def main():
    write_png(os.path.join(ROOT, "textures", "livery", "StickerStripes.png"), 128, 128, stripes)
    out = os.path.join(ROOT, "ui", "livery", "StickerScreen.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(screen(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
