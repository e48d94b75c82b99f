#!/usr/bin/env python3
"""Writes the JSON of the costliest scene a file can hold for a picture: every slot of
every table used, tori asking for the most subdivisions, the whole text allowance in
wide Cyrillic glyphs. Feed it to `orvel-scene build - OUT.3dx`."""
import json
import sys

SLOTS = 51


def table(**fields):
    return {name: [value] * SLOTS for name, value in fields.items()}


common = dict(X=0.0, Y=0.0, Z=0.0, ScaleX=1.0, ScaleY=1.0, ScaleZ=1.0, Red=0.8, Green=0.5,
              Blue=0.2, AxisX=0.0, AxisY=1.0, AxisZ=0.0, Angle=30.0, Wire=0)
text = dict(common)
for k in ("Red", "Green", "Blue"):
    text.pop(k)
scene = {
    "Signature": "ZVN",
    "SphereTable": table(**common, Radius=1.0),
    "ConeTable": table(**common, BaseRadius=1.0, Height=2.0),
    "BoxTable": table(**common, Width=1.0, Height=1.0, Depth=1.0),
    "CubeTable": table(**common, Size=1.0),
    "TorusTable": table(**common, InnerRadius=0.5, OuterRadius=2.0, Sides=3.0e38,
                        Rings=2147483647),
    "TextTable": table(**text, Text="", Height=1.0, TextColor=16777215),
    "CylinderTable": table(**common, BaseRadius=1.0, TopRadius=1.0, Height=2.0),
    "IcosahedronTable": table(**common, Size=1.0),
    "TetrahedronTable": table(**common, Size=1.0),
}
# 102 bytes of text in all: eleven drawn slots, nine Cyrillic letters (one byte each in
# Windows-1251) in each of the first ten and two in the eleventh; the other slots empty but
# in use (the height marks them).
words = ["Щжфюшщыдб"] * 10 + ["Жж"]
for i, w in enumerate(words):
    scene["TextTable"]["Text"][i] = w
json.dump(scene, sys.stdout)
