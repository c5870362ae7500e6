#!/usr/bin/env python3
"""Writes the shop screens' UI templates under content/ui/shop and places the three garage shops
in the main-menu scene. Deterministic: run from the repository root, commit the output."""
import copy
import json
import os

OUT = "content/ui/shop"
WHITE = "ui/icons/White.json"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


def image(color, sprite=WHITE, raycast=True, extra=None):
    f = {"color": list(color), "sprite": sprite}
    if not raycast:
        f["raycastTarget"] = False
    if extra:
        f.update(extra)
    return {"type": "Image", "fields": f}


def text(t, size=22, color=(1, 1, 1, 1), align=4):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "alignment": align, "color": list(color),
                                       "raycastTarget": False}}


def fill(name, comps, oid=None, children=None, active=None):
    o = {"name": name, "components": comps}
    if oid:
        o["id"] = oid
    if active is not None:
        o["active"] = active
    if children:
        o["children"] = children
    return o


def label(t, size=22, oid=None, color=(1, 1, 1, 1)):
    return fill("Label", [rect((0, 0), (1, 1)), text(t, size, color)], oid)


def button(oid, name, amin, amax, pos, size, color, caption, caption_id=None):
    return fill(name, [rect(amin, amax, pos, size), image(color), {"type": "Button"}], oid,
                [label(caption, 22, caption_id)])


def button_ui(oid, text_id=None):
    b = {"button": {"ref": oid}, "transformButton": {"ref": oid}}
    if text_id:
        b["textButton"] = {"ref": text_id}
    return b


def coins(prefix):
    return fill("Coins", [rect((1, 1), (1, 1), (-130, -110), (220, 56)), image((0, 0, 0, 0.45))], None, [
        fill("Icon", [rect((0, 0.5), (0, 0.5), (28, 0), (40, 40)), image((1, 1, 1, 1), "ui/icons/Coin.json", False)]),
        fill("Count", [rect((0, 0), (1, 1), (0, 0), (-100, 0)), text("0", 24, (1, 0.85, 0.2, 1))], prefix + "CoinText"),
        fill("Add", [rect((1, 0.5), (1, 0.5), (-28, 0), (44, 44)), image((0.2, 0.5, 0.25, 1)), {"type": "Button"}],
             prefix + "CoinAdd", [label("+")]),
    ])


def coin_ui(prefix):
    return {"BtnAdd": button_ui(prefix + "CoinAdd"), "currencyData": "data/catalogue/Coin.json",
            "textCount": {"ref": prefix + "CoinText"}}


def title(t):
    return fill("Title", [rect((0, 1), (1, 1), (0, -40), (0, 50)), text(t, 30, (1, 0.85, 0.2, 1))])


def back(oid):
    return button(oid, "Close", (0, 1), (0, 1), (60, -40), (96, 56), (0.45, 0.2, 0.2, 1), "BACK")


def pages(oid, y):
    # Previous and next at the edges of the goods panel.
    return fill("Pages", [rect((0, 0), (1, 1)), {"type": "SwitchPageUIElement", "id": oid, "fields": {
        "previousBtn": button_ui("prevBtn"), "nextBtn": button_ui("nextBtn")}}], None, [
        button("prevBtn", "Previous", (0, 0.5), (0, 0.5), (28, y), (44, 56), (0.25, 0.3, 0.4, 1), "<"),
        button("nextBtn", "Next", (1, 0.5), (1, 0.5), (-28, y), (44, 56), (0.25, 0.3, 0.4, 1), ">"),
    ])


def buy(oid, pos):
    return fill("Buy", [rect((1, 0), (1, 0), pos, (200, 64)), image((0.2, 0.55, 0.25, 1)), {"type": "Button"}], oid, [
        fill("Icon", [rect((0, 0.5), (0, 0.5), (30, 0), (36, 36)), image((1, 1, 1, 1), "ui/icons/Coin.json", False)]),
        fill("Price", [rect((0, 0), (1, 1), (20, 0), (-40, 0)), text("0", 24)], oid + "Price"),
    ])


def buy_button(oid):
    return {"mainBtn": button_ui(oid), "moneyText": {"ref": oid + "Price"}}


def grid(oid, amin, amax, pos, size, cell, spacing, constraint, count):
    return fill("Items", [rect(amin, amax, pos, size), {"type": "GridLayoutGroup", "fields": {
        "cellSize": list(cell), "spacing": list(spacing), "constraint": constraint, "constraintCount": count}}], oid)


def write(name, root):
    with open(os.path.join(OUT, name), "w") as f:
        json.dump({"root": root}, f, indent=2)
        f.write("\n")


def cell_template():
    return fill("ShopItemCell", [
        rect((0, 0), (0, 0), (0, 0), (100, 100)), image((0.16, 0.18, 0.24, 1)), {"type": "Button"},
        {"type": "ShopItemUIElement", "fields": {
            "mainBtn": button_ui("cell"), "noItemImage": {"ref": "noItem"}, "selectImage": {"ref": "select"},
            "boughtImage": {"ref": "bought"}, "itemImage": {"ref": "icon"}}}], "cell", [
        fill("Select", [rect((0, 0), (1, 1), (0, 0), (8, 8)), image((1, 0.85, 0.2, 1), WHITE, False)], "select", active=False),
        fill("Back", [rect((0, 0), (1, 1)), image((0.16, 0.18, 0.24, 1), WHITE, False)]),
        fill("Icon", [rect((0, 0), (1, 1), (0, 0), (-20, -20)), image((1, 1, 1, 1), WHITE, False, {"preserveAspect": True})], "icon"),
        fill("NoItem", [rect((0, 0), (1, 1), (0, 0), (-40, -40)), image((1, 1, 1, 0.15), "ui/icons/Circle.json", False)], "noItem", active=False),
        fill("Bought", [rect((1, 1), (1, 1), (-16, -16), (24, 24)), image((0.3, 0.85, 0.35, 1), "ui/icons/Circle.json", False)], "bought", active=False),
    ])


def shop_tab():
    return fill("ShopTab", [
        rect((0, 0), (0, 0), (0, 0), (128, 48)), image((0.2, 0.23, 0.3, 1)), {"type": "Button"},
        {"type": "ShopTabUI", "fields": {"mainBtn": button_ui("tab"), "tabImage": {"ref": "icon"},
                                         "isSelect": {"ref": "mark"}, "tabText": {"ref": "caption"},
                                         "selectColor": [1, 0.85, 0.2, 1], "unSelectColor": [0.3, 0.34, 0.42, 1]}}], "tab", [
        fill("Mark", [rect((0, 0), (1, 0), (0, 3), (0, 6)), image((1, 1, 1, 1), WHITE, False)], "mark", active=False),
        fill("Icon", [rect((0, 0.5), (0, 0.5), (22, 0), (32, 32)), image((1, 1, 1, 1), WHITE, False, {"preserveAspect": True})], "icon"),
        fill("Caption", [rect((0, 0), (1, 1), (16, 0), (-32, 0)), text("", 20)], "caption"),
    ])


def weapon_tab():
    return fill("WeaponTab", [
        rect((0, 0), (0, 0), (0, 0), (160, 48)), image((0.3, 0.34, 0.42, 1)), {"type": "Button"},
        {"type": "CarTabUI", "fields": {"mainBtn": button_ui("tab"), "selectImage": {"ref": "mark"},
                                        "tabText": {"ref": "caption"}}}], "tab", [
        fill("Mark", [rect((0, 0), (1, 1)), image((1, 0.85, 0.2, 1), WHITE, False)], "mark", active=False),
        fill("Caption", [rect((0, 0), (1, 1)), text("", 20, (0.05, 0.05, 0.08, 1))], "caption"),
    ])


def screen_root(name, comp, children):
    # Clear in the middle, so the show room behind stays in view.
    return fill(name, [rect((0, 0), (1, 1)), image((0.09, 0.1, 0.14, 0.0), WHITE, False), comp], "screen", children, active=False)


def side_panel(children, width=560):
    return fill("Panel", [rect((0, 0), (0, 1), (width / 2 + 20, -20), (width, -140)), image((0.09, 0.1, 0.14, 0.85))],
                "panel", children)


def clothes():
    comp = {"type": "ShopUIElement", "id": "shop", "fields": {
        "maxItemInGrid": 12, "tabGroup": {"ref": "tabs"}, "itemGroup": {"ref": "items"},
        "tabTemplate": "ui/shop/ShopTab.json", "itemTemplate": "ui/shop/ShopItemCell.json",
        "switchPage": {"ref": "pages"}, "equipBtn": button_ui("equip"), "buyBtn": buy_button("buy"),
        "BtnBack": button_ui("back"), "CoinUI": coin_ui("clothes")}}
    panel = side_panel([
        grid("tabs", (0, 1), (1, 1), (0, -34), (-20, 48), (128, 48), (6, 0), 2, 1),
        grid("items", (0, 0), (1, 1), (0, -24), (-120, -120), (100, 100), (8, 8), 1, 4),
        pages("pages", -24),
    ])
    write("ClothesShop.json", screen_root("ClothesShop", comp, [
        title("CLOTHES"), back("back"), coins("clothes"), panel,
        buy("buy", (-130, 60)),
        button("equip", "Equip", (1, 0), (1, 0), (-130, 60), (200, 64), (0.9, 0.6, 0.1, 1), "EQUIP"),
    ]))


def vehicles():
    comp = {"type": "ShopCarUIElement", "id": "shop", "fields": {
        "CoinUI": coin_ui("vehicle"), "switchPage": {"ref": "pages"}, "buyBtn": buy_button("buy"),
        "saveBtn": button_ui("save"), "customizeBtn": button_ui("customise"), "BtnBack": button_ui("back")}}
    write("VehicleShop.json", screen_root("VehicleShop", comp, [
        title("VEHICLES"), back("back"), coins("vehicle"),
        fill("Pages", [rect((0, 0), (1, 1)), {"type": "SwitchPageUIElement", "id": "pages", "fields": {
            "previousBtn": button_ui("prevBtn"), "nextBtn": button_ui("nextBtn")}}], None, [
            button("prevBtn", "Previous", (0, 0.5), (0, 0.5), (60, 0), (64, 64), (0.25, 0.3, 0.4, 1), "<"),
            button("nextBtn", "Next", (1, 0.5), (1, 0.5), (-60, 0), (64, 64), (0.25, 0.3, 0.4, 1), ">"),
        ]),
        fill("Buy", [rect((0.5, 0), (0.5, 0), (0, 80), (240, 64)), image((0.2, 0.55, 0.25, 1)), {"type": "Button"}], "buy", [
            fill("Icon", [rect((0, 0.5), (0, 0.5), (30, 0), (36, 36)), image((1, 1, 1, 1), "ui/icons/Coin.json", False)]),
            fill("Price", [rect((0, 0), (1, 1), (20, 0), (-40, 0)), text("0", 24)], "buyPrice"),
        ]),
        button("save", "Save", (0.5, 0), (0.5, 0), (0, 80), (240, 64), (0.2, 0.45, 0.7, 1), "SAVE AS MY CAR"),
        button("customise", "Customise", (0.5, 0), (0.5, 0), (0, 80), (240, 64), (0.9, 0.6, 0.1, 1), "CUSTOMISE"),
    ]))


def stat_bar(i, name):
    return fill(name, [rect((0, 1), (1, 1), (0, -20 - 34 * i), (0, 28)), {"type": "WeaponStartUI", "fields": {
        "percent": {"ref": "fill%d" % i}, "startUI": {"ref": "value%d" % i}}}], "bar%d" % i, [
        fill("Name", [rect((0, 0), (0, 1), (60, 0), (120, 0)), text(name, 16, (0.8, 0.8, 0.85, 1), 3)]),
        fill("Track", [rect((0, 0.5), (1, 0.5), (30, 0), (-200, 12)), image((0.2, 0.22, 0.28, 1), WHITE, False)], None, [
            fill("Fill", [rect((0, 0), (1, 1)), image((1, 0.85, 0.2, 1), WHITE, False,
                                                      {"type": 3, "fillMethod": 0, "fillOrigin": 0})], "fill%d" % i)]),
        fill("Value", [rect((1, 0), (1, 1), (-35, 0), (70, 0)), text("0", 16)], "value%d" % i),
    ])


def equip_slot(i):
    return fill("Slot%d" % i, [rect((0, 0), (0, 0), (0, 0), (96, 96)), image((0.16, 0.18, 0.24, 1)), {"type": "Button"},
                               {"type": "EquipUIElement", "fields": {
                                   "mainBtn": button_ui("slot%d" % i), "itemImage": {"ref": "slotIcon%d" % i},
                                   "imgBorder": {"ref": "slotBorder%d" % i},
                                   "border": [0.3, 0.34, 0.42, 1], "borderClicked": [1, 0.85, 0.2, 1]}}], "slot%d" % i, [
        fill("Border", [rect((0, 0), (1, 1), (0, 0), (6, 6)), image((0.3, 0.34, 0.42, 1), WHITE, False)], "slotBorder%d" % i),
        fill("Back", [rect((0, 0), (1, 1)), image((0.16, 0.18, 0.24, 1), WHITE, False)]),
        fill("Icon", [rect((0, 0), (1, 1), (0, 0), (-16, -16)), image((1, 1, 1, 1), WHITE, False, {"preserveAspect": True})],
             "slotIcon%d" % i, active=False),
    ])


def weapons():
    slots = 3
    comp = {"type": "WeaponShopUIElement", "id": "shop", "fields": {
        "maxItemInGrid": 4, "itemTemplate": "ui/shop/ShopItemCell.json", "tabTemplate": "ui/shop/WeaponTab.json",
        "itemHolder": {"ref": "items"}, "tabHolder": {"ref": "tabs"}, "switchPageUI": {"ref": "pages"},
        "weaponStartsUI": {"ref": "stats"}, "buyBtn": buy_button("buy"), "equipBtn": button_ui("equip"),
        "removeBtn": button_ui("remove"), "closeBtn": button_ui("back"), "CoinUI": coin_ui("weapon"),
        "itemsequip": [{"ref": "slot%d" % i} for i in range(slots)]}}
    names = ["Attack", "Rate", "Recharge", "Range", "Magazine"]
    write("WeaponShop.json", screen_root("WeaponShop", comp, [
        title("WEAPONS"), back("back"), coins("weapon"),
        side_panel([
            grid("tabs", (0, 1), (1, 1), (0, -34), (-20, 48), (160, 48), (6, 0), 2, 1),
            grid("items", (0, 1), (1, 1), (0, -130), (-120, 120), (100, 100), (12, 0), 2, 1),
            pages("pages", 40),
            fill("Stats", [rect((0, 0), (1, 0), (0, 110), (-40, 200)), image((0, 0, 0, 0.3)),
                           {"type": "WeaponStartsUI", "id": "stats", "fields": {
                               "weaponStarts": [{"ref": "bar%d" % i} for i in range(5)]}}], None,
                 [stat_bar(i, n) for i, n in enumerate(names)]),
        ]),
        grid("equips", (0.5, 0), (0.5, 0), (120, 60), (340, 100), (96, 96), (12, 0), 2, 1),
        buy("buy", (-130, 60)),
        button("equip", "Equip", (1, 0), (1, 0), (-130, 60), (200, 64), (0.9, 0.6, 0.1, 1), "EQUIP"),
        button("remove", "Remove", (1, 0), (1, 0), (-130, 60), (200, 64), (0.45, 0.2, 0.2, 1), "REMOVE"),
    ]))
    # The slots sit in the equipped row.
    with open(os.path.join(OUT, "WeaponShop.json")) as f:
        data = json.load(f)
    for child in data["root"]["children"]:
        if child.get("id") == "equips":
            child["children"] = [equip_slot(i) for i in range(slots)]
    with open(os.path.join(OUT, "WeaponShop.json"), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def ammo_row():
    return fill("AmmoRow", [
        rect((0, 0), (0, 0), (0, 0), (420, 72)), image((0.16, 0.18, 0.24, 0.95)), {"type": "Button"},
        {"type": "WeaponGameplayUI", "fields": {"Btn": button_ui("row"), "ImgItem": {"ref": "icon"},
                                                 "TextAmmo": {"ref": "ammo"}, "textPrice": {"ref": "price"}}}], "row", [
        fill("Icon", [rect((0, 0.5), (0, 0.5), (44, 0), (64, 64)), image((1, 1, 1, 1), WHITE, False, {"preserveAspect": True})], "icon"),
        fill("Ammo", [rect((0, 0), (0.5, 1), (60, 0), (-40, 0)), text("0", 22)], "ammo"),
        fill("Coin", [rect((1, 0.5), (1, 0.5), (-130, 0), (32, 32)), image((1, 1, 1, 1), "ui/icons/Coin.json", False)]),
        fill("Price", [rect((1, 0), (1, 1), (-60, 0), (100, 0)), text("0", 22, (1, 0.85, 0.2, 1))], "price"),
    ])


def ammo_shop():
    # Its own canvas, above the phone that opens it.
    return fill("AmmoShop", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (480, 500)),
                             {"type": "Canvas", "fields": {"overrideSorting": True, "sortingOrder": 30}},
                             image((0.09, 0.1, 0.14, 0.92)),
                             {"type": "ShopWeaponGamePlay", "id": "shop", "fields": {
                                 "rowTemplate": "ui/shop/AmmoRow.json", "ItemHolder": {"ref": "rows"},
                                 "CloseBtn": button_ui("close")}}], "screen", [
        fill("Title", [rect((0, 1), (1, 1), (0, -30), (0, 40)), text("AMMUNITION", 26, (1, 0.85, 0.2, 1))]),
        grid("rows", (0, 0), (1, 1), (0, -20), (-40, -100), (420, 72), (0, 8), 1, 1),
        button("close", "Close", (1, 1), (1, 1), (-34, -30), (48, 48), (0.45, 0.2, 0.2, 1), "X"),
    ], active=False)


def place_in_main_menu():
    path = "content/scenes/MainMenu.json"
    with open(path) as f:
        scene = json.load(f)
    menu = scene["objects"][1]["children"][0]
    places = {"shopClothes": "ui/shop/ClothesShop.json", "shopVehicle": "ui/shop/VehicleShop.json",
              "shopWeapon": "ui/shop/WeaponShop.json"}
    for i, child in enumerate(menu["children"]):
        oid = child.get("id")
        if oid in places:
            menu["children"][i] = {"id": oid, "template": places[oid], "active": False}
    for comp in menu["components"]:
        if comp["type"] == "ShopUIContext":
            comp["fields"] = {
                "shopUIElement": {"ref": "shopClothes/shop"}, "ShopVehicleElement": {"ref": "shopVehicle/shop"},
                "weaponShopUIElement": {"ref": "shopWeapon/shop"},
                "ClothesGroup": "data/catalogue/GroupClothes.json", "VehicleGroup": "data/catalogue/GroupVehicle.json",
                "WeaponGroup": "data/catalogue/GroupWeapon.json"}
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def place_in_gameplay_hud():
    path = "content/ui/GameplayHUD.json"
    with open(path) as f:
        hud = json.load(f)
    for child in hud["root"]["children"]:
        if child.get("id") != "weaponShop":
            continue
        child["active"] = True
        child["components"] = [c for c in child["components"] if c["type"] not in ("WeaponGameplayContext", "LogWeaponGameplay")]
        child["components"] += [
            {"type": "WeaponGameplayContext", "id": "weaponShopContext", "fields": {
                "shopWeaponGamePlay": {"ref": "ammoShop/shop"}, "weaponData": "data/catalogue/WeaponGameplayShopData.json"}},
            {"type": "LogWeaponGameplay", "fields": {"weaponGameplay": {"ref": "weaponShopContext"}}}]
        child["children"] = [{"id": "ammoShop", "template": "ui/shop/AmmoShop.json"}]
    with open(path, "w") as f:
        json.dump(hud, f, indent=2)
        f.write("\n")


def decal_cell():
    # A decal family: the shop cell with the owned-colours count under the icon.
    cell = cell_template()
    cell["name"] = "DecalCell"
    cell["components"][3] = {"type": "ShopColorItemUIElement", "fields": dict(cell["components"][3]["fields"], txtOnwed={"ref": "owned"})}
    cell["children"].append(fill("Owned", [rect((0, 0), (1, 0), (0, 12), (0, 22)), text("", 14, (0.85, 0.85, 0.9, 1))], "owned"))
    return cell


def decal_colour_cell():
    # One colour variant: its two colours side by side.
    return fill("DecalColorCell", [
        rect((0, 0), (0, 0), (0, 0), (100, 100)), image((0.16, 0.18, 0.24, 1)), {"type": "Button"},
        {"type": "ShopDecalColorItem", "fields": {
            "mainBtn": button_ui("cell"), "noItemImage": {"ref": "noItem"}, "selectImage": {"ref": "select"},
            "firstImage": {"ref": "first"}, "secondImage": {"ref": "second"}, "boughtImage": {"ref": "bought"}}}], "cell", [
        fill("Select", [rect((0, 0), (1, 1), (0, 0), (8, 8)), image((1, 0.85, 0.2, 1), WHITE, False)], "select", active=False),
        fill("Back", [rect((0, 0), (1, 1)), image((0.16, 0.18, 0.24, 1), WHITE, False)]),
        fill("First", [rect((0.25, 0.5), (0.25, 0.5), (4, 0), (40, 40)), image((1, 1, 1, 1), WHITE, False)], "first"),
        fill("Second", [rect((0.75, 0.5), (0.75, 0.5), (-4, 0), (40, 40)), image((1, 1, 1, 1), WHITE, False)], "second"),
        fill("NoItem", [rect((0, 0), (1, 1), (0, 0), (-40, -40)), image((1, 1, 1, 0.15), "ui/icons/Circle.json", False)], "noItem", active=False),
        fill("Bought", [rect((1, 1), (1, 1), (-16, -16), (24, 24)), image((0.3, 0.85, 0.35, 1), "ui/icons/Circle.json", False)], "bought", active=False),
    ])


def car_parts():
    # The car-part screen: a strip along the bottom, so the car on the stage stays in view.
    def mode(oid, types, select, cell):
        return {"idMode": oid, "NameMode": oid, "Select": [{"ref": r} for r in select],
                "ShowType": ["data/catalogue/%s.json" % t for t in types], "itemTemplate": "ui/shop/%s.json" % cell}
    comp = {"type": "CarUIElement", "id": "screen", "fields": {
        "maxItemInGrid": 4, "tabTemplate": "ui/shop/WeaponTab.json", "itemHolder": {"ref": "items"}, "tabHolder": {"ref": "tabs"},
        "switchPageUI": {"ref": "pages"}, "layoutGroup": {"ref": "itemsRow"}, "buyBtn": buy_button("buy"), "equipBtn": button_ui("equip"),
        "closeBtn": button_ui("back"), "BasicBtn": button_ui("basic"), "DecalBtn": button_ui("decals"),
        "DefaultBtn": button_ui("noDecal"), "BtnBackDecal": button_ui("backDecal"), "StickerBtn": button_ui("sticker"),
        "colorType": "data/catalogue/TypePaint.json", "wheelType": "data/catalogue/TypeWheel.json", "CoinUI": coin_ui("carParts"),
        "Modes": [mode("basic", ["TypePaint", "TypeWheel"], ["decals"], "ShopItemCell"),
                  mode("decal", ["TypeDecal"], ["basic", "sticker"], "DecalCell")],
        "ColorDecalmode": mode("decalColor", ["TypeDecalColor"], ["backDecal"], "DecalColorCell")}}
    root = fill("CarParts", [rect((0, 0), (1, 1)), comp], "carParts", [
        title("CUSTOMISE"), back("back"), coins("carParts"),
        fill("Panel", [rect((0, 0), (1, 0), (0, 130), (-40, 240)), image((0.09, 0.1, 0.14, 0.85))], "panel", [
            grid("tabs", (0, 1), (1, 1), (0, -30), (-300, 48), (160, 48), (6, 0), 2, 1),
            fill("Items", [rect((0.5, 0), (0.5, 0), (-100, 90), (560, 110)), {"type": "HorizontalLayoutGroup", "id": "itemsRow", "fields": {
                "childAlignment": 4, "childForceExpandWidth": False, "childForceExpandHeight": False,
                "childControlWidth": False, "childControlHeight": False}}], "items"),
            pages("pages", -10),
            button("basic", "Basic", (0, 1), (0, 1), (90, -30), (150, 48), (0.25, 0.3, 0.4, 1), "BASIC"),
            button("decals", "Decals", (0, 1), (0, 1), (90, -30), (150, 48), (0.25, 0.3, 0.4, 1), "DECALS"),
            button("backDecal", "BackDecal", (0, 1), (0, 1), (90, -30), (150, 48), (0.45, 0.2, 0.2, 1), "< DECALS"),
            button("sticker", "Sticker", (0, 0), (0, 0), (90, 50), (150, 56), (0.55, 0.3, 0.7, 1), "STICKER"),
            buy("buy", (-130, 50)),
            button("equip", "Fit", (1, 0), (1, 0), (-130, 50), (200, 64), (0.9, 0.6, 0.1, 1), "FIT"),
        ]),
    ])
    # The no-decal slot comes first in the row, ahead of the cells the screen adds.
    items = root["children"][3]["children"][1]
    items["children"] = [button("noDecal", "NoDecal", (0, 0), (0, 0), (0, 0), (100, 100), (0.3, 0.3, 0.34, 1), "NONE")]
    root["active"] = False
    write("CarParts.json", root)
    write("DecalCell.json", decal_cell())
    write("DecalColorCell.json", decal_colour_cell())


def place_car_parts_in_main_menu():
    path = "content/scenes/MainMenu.json"
    with open(path) as f:
        scene = json.load(f)
    menu = scene["objects"][1]["children"][0]
    for i, child in enumerate(menu["children"]):
        if child.get("id") == "carCustomise":
            menu["children"][i] = {"id": "carCustomise", "template": "ui/shop/CarParts.json", "active": False}
    for comp in menu["components"]:
        if comp["type"] == "CarCustomizeContext":
            comp["fields"] = {"carUIElement": {"ref": "carCustomise/screen"}, "TDecal": "data/catalogue/TypeDecal.json",
                              "TDecalColor": "data/catalogue/TypeDecalColor.json"}
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("ShopItemCell.json", cell_template())
    write("ShopTab.json", shop_tab())
    write("WeaponTab.json", weapon_tab())
    write("AmmoRow.json", ammo_row())
    write("AmmoShop.json", ammo_shop())
    clothes()
    vehicles()
    weapons()
    place_in_main_menu()
    place_in_gameplay_hud()
    car_parts()
    place_car_parts_in_main_menu()
