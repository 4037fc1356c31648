#!/usr/bin/env python3
"""Writes a large item table for the benchmarks: the program's 22 item fields in a dBase III
file (code page 1252, 671-byte records) with the variety a household's data has: brands in
every case, blanks, old and new dates, a few characters above 127 and about 1 % deleted items.

    gen_items.py N OUT.DBF [--seed S]

Only the standard library; the same N and seed always give the same bytes (but for the
header's date of the last change).
"""

import argparse
import datetime
import random
import struct
import sys

# name, type, length, decimals: the item table of the program (money with two decimals, as the
# tables of other programs usually carry it).
FIELDS = [
    ("Item", "C", 40, 0), ("Brand", "C", 20, 0), ("Model", "C", 20, 0),
    ("Serial", "C", 20, 0), ("Location", "C", 30, 0), ("Descriptio", "C", 110, 0),
    ("BoughtFrom", "C", 40, 0), ("IDMarks", "C", 60, 0), ("Quantity", "N", 11, 0),
    ("PurchDate", "D", 8, 0), ("Cost", "N", 20, 2), ("Category", "C", 20, 0),
    ("RepCost", "N", 20, 2), ("Warranty", "C", 3, 0), ("WarDate", "D", 8, 0),
    ("WarNotes", "C", 30, 0), ("Owner", "C", 30, 0), ("Value", "N", 20, 2),
    ("UserDef1", "C", 40, 0), ("UserDef2", "C", 40, 0), ("UserDef3", "C", 40, 0),
    ("UserDef4", "C", 40, 0),
]

ITEMS = ["Television", "Refrigerator", "Washing machine", "Sofa", "Armchair", "Dining table",
         "Laptop computer", "Desktop computer", "Printer", "Camera", "Lens", "Bicycle",
         "Lawn mower", "Drill", "Microwave oven", "Vacuum cleaner", "Guitar", "Piano",
         "Wristwatch", "Necklace", "Ring", "Painting", "Rug", "Bookcase", "Bed", "Wardrobe",
         "Headphones", "Stereo amplifier", "Speakers", "Game console", "Telephone", "Tablet",
         "Coffee machine", "Toaster", "Blender", "Dishwasher", "Freezer", "Tumble dryer",
         "Sewing machine", "Chainsaw", "Ladder", "Tent", "Skis", "Golf clubs", "Violin",
         "Café table", "Crème brûlée torch", "Garden bench", "Grandfather clock", "Mirror"]
BRANDS = ["Sony", "SONY", "sony", "Sonya Crafts", "Panasonic", "Philips", "Samsung", "LG",
          "Bosch", "Miele", "Apple", "Dell", "Lenovo", "Canon", "Nikon", "Yamaha", "Makita",
          "Black & Decker", "Ikea", "Habitat", "Trek", "Giant", "Seiko", "Casio", "Kenwood",
          "Dyson", "Braun", "Nespresso", "Smeg", "Husqvarna", "Fender", "Gibson", "", "",
          "Unknown", "Handmade", "Müller & Söhne", "Château Works"]
LOCATIONS = ["Living room", "Kitchen", "Bedroom", "Master bedroom", "Garage", "Attic",
             "Basement", "Study", "Hall", "Dining room", "Garden shed", "Bathroom",
             "Children's room", "Guest room", "Loft", ""]
CATEGORIES = ["Electronics", "Appliances", "Furniture", "Jewellery", "Tools", "Sports",
              "Music", "Art", "Clothing", "Kitchenware", "Garden", "Computers", "Books",
              "Toys", "Collectibles", ""]
SHOPS = ["Corner Electric", "High Street Stores", "Online", "Market Hall", "The Furniture Barn",
         "Second-hand shop", "Gift", "Inherited", "Department store", "Hardware & Co.", ""]
OWNERS = ["Anna", "Ben", "Clara", "David", "Emma", "Family", "Grandmother", "", "Frédéric"]
NOTES = ["", "", "", "Extended by shop", "Receipt in drawer", "Card in manual",
         "Registered online", "Two years parts", "Labour only"]
WORDS = ["black", "white", "silver", "large", "small", "antique", "new", "used", "boxed",
         "with remote", "spare parts", "inch", "wooden", "oak", "steel", "leather", "blue",
         "red", "set of four", "in case", "with receipt", "insured", "repaired 2019"]


def field_bytes(text, width):
    raw = text.encode("cp1252")[:width]
    return raw + b" " * (width - len(raw))


def padded_choices(values, width):
    return [field_bytes(v, width) for v in values]


def date_bytes(rng, blank_share, first_year, last_year):
    if rng.random() < blank_share:
        return b" " * 8
    day = datetime.date(first_year, 1, 1) + datetime.timedelta(
        days=rng.randrange((datetime.date(last_year, 12, 31) - datetime.date(first_year, 1, 1)).days))
    return day.strftime("%Y%m%d").encode("ascii")


def money_bytes(rng, blank_share, low, high):
    if rng.random() < blank_share:
        return b" " * 20
    return ("%20.2f" % (rng.uniform(low, high))).encode("ascii")


def header(count, record_length):
    today = datetime.date.today()
    head = struct.pack("<BBBBIHH", 0x03, today.year - 1900, today.month, today.day, count,
                       32 + 32 * len(FIELDS) + 1, record_length)
    head += b"\0" * 17 + bytes([0x03]) + b"\0\0"  # language driver: code page 1252
    for name, kind, length, decimals in FIELDS:
        head += name.encode("ascii").ljust(11, b"\0") + kind.encode("ascii") + b"\0" * 4
        head += bytes([length, decimals]) + b"\0" * 14
    return head + b"\r"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("count", type=int)
    parser.add_argument("out")
    parser.add_argument("--seed", type=int, default=1997)
    args = parser.parse_args()
    if args.count < 0:
        parser.error("the count cannot be negative")

    rng = random.Random(args.seed)
    record_length = 1 + sum(length for _, _, length, _ in FIELDS)
    items = padded_choices(ITEMS, 40)
    brands = padded_choices(BRANDS, 20)
    locations = padded_choices(LOCATIONS, 30)
    categories = padded_choices(CATEGORIES, 20)
    shops = padded_choices(SHOPS, 40)
    owners = padded_choices(OWNERS, 30)
    notes = padded_choices(NOTES, 30)
    yes_no = [b"Yes", b"No "]
    blank40 = b" " * 40
    with open(args.out, "wb") as out:
        out.write(header(args.count, record_length))
        batch = []
        for number in range(args.count):
            description = " ".join(rng.sample(WORDS, rng.randrange(0, 5)))
            quantity = rng.choice((1, 1, 1, 1, 2, 2, 3, 4, 6, 12))
            record = b"".join((
                b"*" if rng.random() < 0.01 else b" ",
                rng.choice(items), rng.choice(brands),
                field_bytes("M-%d%s" % (rng.randrange(100, 99999), rng.choice("ABCXYZ ")), 20),
                field_bytes("" if rng.random() < 0.2 else "SN%010d" % rng.randrange(10**10), 20),
                rng.choice(locations), field_bytes(description, 110), rng.choice(shops),
                field_bytes("" if rng.random() < 0.7 else "Engraved %d" % number, 60),
                ("%11d" % quantity).encode("ascii"),
                date_bytes(rng, 0.05, 1965, 2026), money_bytes(rng, 0.05, 1, 5000),
                rng.choice(categories), money_bytes(rng, 0.1, 1, 7000), rng.choice(yes_no),
                date_bytes(rng, 0.4, 1990, 2031), rng.choice(notes), rng.choice(owners),
                money_bytes(rng, 0.1, 1, 6000),
                field_bytes("" if rng.random() < 0.8 else "Photo %d" % number, 40),
                blank40, blank40, blank40,
            ))
            batch.append(record)
            if len(batch) == 4096:
                out.write(b"".join(batch))
                batch.clear()
        out.write(b"".join(batch))
        out.write(b"\x1a")
    return 0


if __name__ == "__main__":
    sys.exit(main())
