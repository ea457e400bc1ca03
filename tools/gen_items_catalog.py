#!/usr/bin/env python3
"""Generates assets/items.json, the item catalogue, from tools/pair_match_item_types.txt, the list
of kinds that levels leave out, and the packs and categories of the game's enumerations.

Every item kind gets one configuration: its pack, its category, the name of its template
("PairMatchItems/{name}"), a display name, its slot and transform in the pack-reward preview, and
a physical shape (compound parts of box, sphere, cylinder, capsule and cone, with sizes, offsets,
rotations, colours and a mass) so that kinds look and pile differently.

The output is deterministic: every random choice is seeded from the kind's name.

It also writes assets/items.compact.txt, the form the game loads at start-up, transcribed from
assets/items.json (which stays the source; see render_compact for the format).

Usage: gen_items_catalog.py [--check]   (see tools/generated.py)
"""
import hashlib
import json
import math
import random
import re
import sys

import generated

TYPE_LIST = "tools/pair_match_item_types.txt"
EXCLUDED_LIST = "tools/excluded_pair_match_item_types.txt"
PACKS_HEADER = "game/profile/PairMatchPacks.h"
CATEGORIES_HEADER = "game/profile/PairMatchCategories.h"
OUTPUT = "assets/items.json"
COMPACT = "assets/items.compact.txt"

# ---------------------------------------------------------------------------------------------
# Enumerations, read from the game's headers.

PACKS = generated.cpp_enum(PACKS_HEADER, "PairMatchPacks")
PACK_DEFAULT = PACKS["Default"]
PACK_FIRST = PACKS["Pack1"]
PACK_COUNT = sum(1 for name in PACKS if re.fullmatch(r"Pack\d+", name))  # Pack1 .. Pack82
LAST_DEFAULT_VALUE = 220  # kinds 0 .. 220 form the Default pack; the rest are split into the packs
MIN_USABLE_PER_PACK = 6   # board generation draws 5 to 6 kinds per level
PREVIEW_SLOTS = 8         # slots of the pack-reward preview

CATEGORY = generated.cpp_enum(CATEGORIES_HEADER, "PairMatchCategories")

# Kinds that board generation always leaves out of a level's pools.
EXCLUDED = {name for _, (name,) in generated.read_list(EXCLUDED_LIST, 1)}

PRIMITIVES = ("box", "sphere", "cylinder", "capsule", "cone")

# ---------------------------------------------------------------------------------------------
# Categories.

def words(text):
    return text.split()

CATEGORY_MEMBERS = {
    "Animals": words("""
        Ant Bee Butterfly Cat Cow Dog Dragonfly Duck Eagle Elephant Fish Fly Fox Frog Giraffe Hen
        Hippo Horse Ladybug Leopard LesserPanda Monkey Mouse Octopus Owl Panda Pig Quail Rabbit
        Shark Sheep Spider Tiger Whale Wolf Zebra Swan Deer Unicorn Bunny Ram Koala TucanBird Parrot
        JapanCat Caretta PurpleOwl ClownFish Chick Pinguin Lion Seahorse Hedgehog CowPurple
        PandaCute BankerLamb EasterBunny2"""),
    "Food": words("""
        Apple Banana Cake Candy Carrot Cherry Egg Garlic Grape Ham Hamburger IceCream Juice Kiwi
        Lemon Onion Orange Pea Pizza Pumpkin Tomato Waffle Watermelon Yam Yogurt Nut ChocolatePie
        Cocktail CokeCup Cookie CupCake DonutCream FriedPotato HamburgerWithCheese Hardal HotDog
        IceCreamPink JamJar Pie Salt Sandwich Sauce Sprite Taco YogurtWithGroin AppleGreen Brocoli
        Chili Corn Eggplant Mangosteen MilkBox Pear Pepper Pineapple Radish WaterMelonWhole
        WhiteRadish BBQ Bread Cheese ChickenLeg ChocolateBar Croissant Fish01 FrenchBread FriedEgg
        Gingerbread Macaron Meat NoodleBox Pretzel RoastedChicken Tart Avokado StarlightCandy
        NoelCandy FruitCocktail TomatoCan SardinesBox2 JuiceBox LimeSlice CandyInWrapper
        TriangleCutGrilledCheese ProteinShake Egg1 Egg2 HoneyJar Beer CocktailRed"""),
    "Home": words("""
        Chair Clock Cup Desk Fan Fork Kettle Kleenex Lamp Spoon Table Window Broom Jar Pan Toaster
        Turner HandMixer CoffeeCup CoffeePot Creamer DripCoffeeGlass EspressoCup EspressoMaker
        FrenchPress GlassMug TeaCup ToGoCup Hanger RemoteControl DeskFan DeskLamp Sofa Tissue
        HairBrush HairDryer Plunger Scale Soap SoapLiquid ToothPaste Dustpan Gillette Mirror RollOn
        ScrubbingBrush ShavingBrush Sponge SprayBottle Iron Tap WashingMachine WateringCan Mikser
        RollingPin Funnel Clasp ClothesPeg HotWaterBag RockingChair Comb2 Thermometer Razor
        NailCutter BabyBottle Opener PizzaSlicer OvenGlove PepperMill Grater Peeler Vase Blender
        SewingMachine CookingTimer LemonSqueezer Panduf Cooker Colander Pitcher Oven TeaBag
        KitchenWeighing DogFoodBowl Cradle Tub MeatGrinder WeighingMachine CoffeeGrinder LintRoller
        VacuumCleaner Thermos WalnutCracker RetroTeaPot KettleGreen PressureCooker CoffeeTable
        DishWashingBottle ChoppingBoard RetroIron Radiators Socket Plug TravelPillow Squeegee
        Tirbuson Disinfectant Candle Candlestick Pot Bulb FluorescentBulb Taboret Slippers
        HeeledSlippers CatShowerSandal Sunbed"""),
    "School": words("""
        Backpack Book Book2 Ink Letter Newspaper Pen Pencil Scissors Abacus Attach Brush
        ColorPalette PencilSharpener Plaster Calculator Case Compasses HighLighter KlipsUp
        Perforator Staple File Eraser Glue BigCrayon InkPen SetSquare BulldogPaperClip
        StapleRemover TapeHolder Uhu MechanicalSharpener Microscope MagnifyingGlass Stamp Pin
        Monitor LapTop Earth Telescope"""),
    "Toys": words("""
        Ball Balloon Dice Football Robot Top Volleyball Yoyo TeddyBear ToyPlane Voltron WaterGun1
        Doll RockingHorse Org Dinosaur Helicopter Lego Jigsaw GameConsole JoyStick GameMachine
        Skateboard RugbyBall Dart DartArrow Badminton BaseballBat PingPongRacket Racket Labut
        BillardBall Card Chip Domino King Pawn Queen Rulette RubicCupColorful Spinner
        InceptionSpinner BaloonDog PlasticChicken Gameboy Fidget PlaystationJoyStick SailorToy
        GeometricPuzzleToy PatatoHead TopToySpinner DuckToy CactusToy CloudToy FoxToy MushroomToy
        WizardToy Tamagotchi Matrushka HelezonToy DinoToy JokeTeeth JokeGlasses JokeHammer JokeBox
        LetterPuzzle BabyPyramid Teether BabyRattle Pacifier RubberDuck Slider WoodenSpinner
        Bumerang Basketball ChessHorse Black8 Clown GeishaDoll Sled NinjaStar PaperPlane
        ViewMaster3D Ballon FullHorse  RetroSkateboard InlineSkate RetrorRollerBlade
        HockeySkate IceSkateArtistic BoxingGlove SurfBoard SwimRing"""),
    "Music": words("""
        Drum Guitar Harp Piano Tambourine Trumpet Violin Xylophone Note Mike Megaphone Radio Ukulele
        Djembe ElectricGuitar Harmonica Kalimba Maraca PanFlute Saxophone Stereo Phonograph
        RecordPlayer HeadPhones Accordion Eightnote SingleBarNote Cassette Metronom TrebleCref
        RetroMic CarouselMusicBox Horn Ipod AirPod Whistle Bell BikeRingBell ReceptionBell Shaker
        Klaxon"""),
    "Letters": ["Text" + chr(c) for c in range(ord("A"), ord("Z") + 1)]
               + ["Number%d" % d for d in range(10)] + ["ExclamationMark", "QuestionMark"],
    "RPG": words("""
        Sword Shield Armor Helmet Crown Canon Bomb Dynamite Anvil PotionBlue PotionRed Skull Ghost
        Jewel TreasureChest GoldCoinBag1 GoldCoinBag2 Coin Key Bow Axe VikingHorn VikingShield
        VikingHelmet CaptainAmericaShield LaserGun MagicLamp MagicStick Grail DiamondBlue
        DiamondGrail DiamondPink DiamondGreen DiamondPurple DiamondPurple2 DiamondRed GoldBar Medal
        Trophy Castle IndianAxe Energy SandGlass Rudder Anchor PirateShip RomanColumn EvilEye
        QuestionBox Ring Ring2 WeddingRing Magnet Firework Star Heart Angel Pyramid Pagoda Soldier
        Armor IndianTent """),
    "Nature": words("""
        Acorn Ice Leaf Log Moon Mushroom MushroomRed Planet Rainbow Rose Tree Cactus Oak Cloud
        Sprout SunFlower Clover Palm Shell Daisy Tulip DancingFlower Bamboo Pinecone AutumnLeaf
        BirdNest BouquetofFlowers SnowFlake HollyBerry2 ChistmasTree Snowman WeatherIcon Igloo
        Bacteria BeeHive BirdHouse BirdCage"""),
    "Hat": words("""
        Hat BachelorHat BaseballHat BeerHat ChefHat CrownHat CylinderHat FanHat FeatherHat
        FirefighterHat FlamingoHat HardHat PharaohHat PirateHat SantaHat ShamanHat SombreroHat
        WitchHat FootballHelmet"""),
    "Car": words("""
        Car Ferrari Jeep MiniCooper WosWos Ambulance PolisCar Tractor Truck IceCreamTruck Excavator
        FireTruck RoadRoller MixerTruck HotDogCar Caravan F1Car SchoolBus Triportor Train Tank
        Bicycle Scooter Airplane Ship Ufo Rocket RocketGold Submarine SandWagon CowboyCarriage
        BalanceBike Unicycle Boat SailBoat Zepline Drone SantaSled LawnMower PaperShip"""),
}


def category_of(name):
    found = [cat for cat, members in CATEGORY_MEMBERS.items() if name in members]
    if not found:
        return "Uncategorized"
    return found[0]


# ---------------------------------------------------------------------------------------------
# Colours.

def rgb(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)

COLOR_WORDS = [
    ("Gold", rgb(240, 190, 40)), ("Red", rgb(215, 40, 45)), ("Pink", rgb(240, 120, 170)),
    ("Purple", rgb(140, 70, 190)), ("Blue", rgb(50, 110, 220)), ("Green", rgb(60, 170, 70)),
    ("Orange", rgb(245, 140, 30)), ("White", rgb(240, 240, 235)), ("Black", rgb(30, 30, 35)),
]

NAMED_COLORS = {
    "Apple": rgb(210, 30, 40), "Banana": rgb(250, 220, 60), "Cherry": rgb(190, 10, 40),
    "Lemon": rgb(250, 235, 70), "Orange": rgb(250, 140, 20), "Tomato": rgb(225, 50, 35),
    "Pumpkin": rgb(240, 120, 20), "Carrot": rgb(245, 130, 30), "Grape": rgb(110, 50, 140),
    "Kiwi": rgb(130, 95, 50), "Pear": rgb(190, 205, 70), "Eggplant": rgb(90, 40, 110),
    "Watermelon": rgb(50, 140, 60), "WaterMelonWhole": rgb(45, 130, 55), "Leaf": rgb(70, 160, 60),
    "AutumnLeaf": rgb(210, 110, 30), "Tree": rgb(50, 140, 60), "Oak": rgb(70, 130, 50),
    "Frog": rgb(90, 180, 60), "Pig": rgb(245, 160, 170), "Cow": rgb(245, 245, 240),
    "Sheep": rgb(240, 240, 230), "Tiger": rgb(240, 140, 30), "Zebra": rgb(235, 235, 235),
    "Panda": rgb(245, 245, 245), "Elephant": rgb(150, 150, 160), "Hippo": rgb(140, 120, 150),
    "Fox": rgb(230, 110, 40), "Wolf": rgb(120, 120, 130), "Mouse": rgb(160, 160, 165),
    "Cat": rgb(240, 170, 80), "Dog": rgb(170, 110, 60), "Horse": rgb(140, 85, 45),
    "Giraffe": rgb(235, 180, 70), "Lion": rgb(220, 160, 60), "Ladybug": rgb(220, 30, 30),
    "Bee": rgb(245, 200, 30), "Whale": rgb(60, 100, 170), "Shark": rgb(120, 140, 160),
    "Earth": rgb(50, 120, 210), "Moon": rgb(225, 225, 200), "Coin": rgb(240, 190, 40),
    "Snowman": rgb(245, 248, 255), "Ghost": rgb(235, 235, 245), "Skull": rgb(235, 230, 215),
    "Ice": rgb(180, 225, 245), "Igloo": rgb(220, 235, 245), "Cloud": rgb(240, 245, 250),
    "Heart": rgb(230, 40, 70), "Star": rgb(250, 210, 40), "Corn": rgb(245, 210, 60),
    "Brocoli": rgb(60, 150, 60), "Cheese": rgb(250, 200, 60), "Bread": rgb(210, 150, 80),
    "Croissant": rgb(220, 160, 70), "Chili": rgb(210, 30, 20), "Avokado": rgb(90, 140, 50),
    "Pineapple": rgb(240, 190, 50), "Mangosteen": rgb(100, 40, 70), "Onion": rgb(200, 140, 160),
    "Garlic": rgb(240, 235, 220), "Egg": rgb(250, 245, 230), "Egg1": rgb(150, 200, 240),
    "Egg2": rgb(250, 190, 200), "Cactus": rgb(70, 150, 70), "SunFlower": rgb(250, 200, 30),
    "Rose": rgb(210, 30, 60), "Tulip": rgb(240, 80, 120), "Daisy": rgb(250, 250, 245),
    "Pinguin": rgb(30, 30, 40), "Bamboo": rgb(120, 180, 70),
    "Log": rgb(140, 90, 50), "Acorn": rgb(160, 100, 40), "Pinecone": rgb(130, 80, 40),
    "ChocolateBar": rgb(100, 60, 35),
}

WOOD = rgb(150, 100, 55)
METAL = rgb(175, 180, 190)
DARK = rgb(40, 40, 45)
WHITE = rgb(245, 245, 240)
LEAF = rgb(70, 160, 60)
SKIN = rgb(245, 205, 170)


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def base_color(name, rng):
    if name in NAMED_COLORS:
        return NAMED_COLORS[name]
    for word, color in COLOR_WORDS:
        if word in name:
            return color
    return hsv(rng.random(), 0.55 + 0.35 * rng.random(), 0.65 + 0.3 * rng.random())


def shade(color, factor):
    return tuple(min(1.0, max(0.0, c * factor)) for c in color)


def accent_of(color):
    r, g, b = color
    return (1.0 - r * 0.6, 1.0 - g * 0.6, 1.0 - b * 0.6)


# ---------------------------------------------------------------------------------------------
# Shape building. A part is (primitive, size, offset, rotation, color), all in item units.

def part(primitive, size, offset=(0, 0, 0), rotation=(0, 0, 0), color=WHITE):
    return {"primitive": primitive, "size": list(size), "offset": list(offset),
            "rotation": list(rotation), "color": list(color)}


def lying(rotation_axis="z"):
    """Rotation that lays a y-standing round primitive along x (axis z) or z (axis x)."""
    return (0, 0, 90) if rotation_axis == "z" else (90, 0, 0)


class Ctx:
    def __init__(self, name, rng):
        self.name = name
        self.rng = rng
        self.main = base_color(name, rng)
        self.accent = accent_of(self.main) if rng.random() < 0.5 else shade(self.main, 0.55)

    def r(self, lo, hi):
        return lo + (hi - lo) * self.rng.random()


def s_ball(c):
    d = c.r(0.8, 1.0)
    parts = [part("sphere", (d, d, d), color=c.main)]
    if c.rng.random() < 0.6:
        parts.append(part("cylinder", (d * 1.02, d * 0.18, d * 1.02), color=c.accent))
    return parts


def s_planet(c):
    d = c.r(0.6, 0.75)
    return [part("sphere", (d, d, d), color=c.main),
            part("cylinder", (d * 1.6, 0.05, d * 1.6), rotation=(c.r(10, 30), 0, c.r(5, 20)), color=c.accent)]


def s_fruit(c):
    d = c.r(0.7, 0.95)
    squash = c.r(0.85, 1.0)
    parts = [part("sphere", (d, d, d), color=c.main),
             part("cylinder", (0.06, d * 0.3, 0.06), offset=(0, d * 0.55 * squash, 0), color=WOOD)]
    if c.rng.random() < 0.7:
        parts.append(part("box", (d * 0.35, 0.03, d * 0.18), offset=(d * 0.15, d * 0.55, 0),
                          rotation=(0, c.r(0, 90), 20), color=LEAF))
    return parts


def s_cluster(c):
    d = c.r(0.3, 0.36)
    parts = []
    rows = [(0, 3), (1, 2), (2, 1)]
    for level, count in rows:
        for i in range(count):
            x = (i - (count - 1) / 2) * d * 0.9
            parts.append(part("sphere", (d, d, d), offset=(x, -level * d * 0.8, 0), color=c.main))
    parts.append(part("cylinder", (0.05, 0.25, 0.05), offset=(0, d * 0.7, 0), color=WOOD))
    return parts


def s_long_fruit(c):
    length = c.r(0.9, 1.1)
    d = c.r(0.3, 0.42)
    return [part("capsule", (d, length, d), rotation=(0, 0, c.r(60, 80)), color=c.main),
            part("cylinder", (0.07, 0.18, 0.07), offset=(length * 0.45, length * 0.18, 0), color=LEAF)]


def s_cone_veg(c):
    h = c.r(0.9, 1.05)
    d = c.r(0.3, 0.4)
    return [part("cone", (d, h, d), rotation=(0, 0, 180), color=c.main),
            part("cone", (d * 0.8, h * 0.35, d * 0.8), offset=(0, h * 0.6, 0), color=LEAF)]


def s_disc(c):
    d = c.r(0.85, 1.0)
    t = c.r(0.12, 0.22)
    parts = [part("cylinder", (d, t, d), color=c.main)]
    if c.rng.random() < 0.7:
        parts.append(part("cylinder", (d * 0.6, t * 1.3, d * 0.6), color=c.accent))
    return parts


def s_clock(c):
    d = c.r(0.85, 1.0)
    t = 0.2
    return [part("cylinder", (d, t, d), rotation=(90, 0, 0), color=c.main),
            part("cylinder", (d * 0.85, t * 1.1, d * 0.85), rotation=(90, 0, 0), color=WHITE),
            part("box", (0.05, d * 0.35, 0.05), offset=(0, d * 0.15, -t * 0.6), color=DARK),
            part("box", (d * 0.28, 0.05, 0.05), offset=(d * 0.12, 0, -t * 0.6), color=DARK)]


def s_stack_disc(c):
    d = c.r(0.7, 0.9)
    t = c.r(0.15, 0.22)
    return [part("cylinder", (d, t, d), offset=(0, -t, 0), color=c.main),
            part("cylinder", (d * 0.9, t * 0.8, d * 0.9), color=c.accent),
            part("cylinder", (d, t, d), offset=(0, t, 0), color=c.main)]


def s_bottle(c):
    h = c.r(0.65, 0.8)
    d = c.r(0.35, 0.45)
    neck = c.r(0.12, 0.18)
    return [part("cylinder", (d, h, d), offset=(0, -0.15, 0), color=c.main),
            part("cone", (d, h * 0.25, d), offset=(0, h * 0.5 - 0.15 + h * 0.12, 0), color=c.main),
            part("cylinder", (neck, h * 0.3, neck), offset=(0, h * 0.5 + 0.05, 0), color=c.main),
            part("cylinder", (neck * 1.3, 0.08, neck * 1.3), offset=(0, h * 0.5 + 0.22, 0), color=c.accent)]


def s_jar(c):
    h = c.r(0.55, 0.7)
    d = c.r(0.6, 0.75)
    return [part("cylinder", (d, h, d), color=c.main),
            part("cylinder", (d * 0.9, 0.14, d * 0.9), offset=(0, h * 0.5 + 0.07, 0), color=c.accent)]


def s_can(c):
    h = c.r(0.75, 0.9)
    d = c.r(0.45, 0.55)
    return [part("cylinder", (d, h, d), color=c.main),
            part("cylinder", (d * 1.02, h * 0.3, d * 1.02), color=c.accent)]


def s_cup(c):
    h = c.r(0.55, 0.7)
    d = c.r(0.5, 0.65)
    return [part("cylinder", (d, h, d), color=c.main),
            part("box", (0.1, h * 0.6, 0.08), offset=(d * 0.55, 0, 0), color=c.main),
            part("cylinder", (d * 0.88, 0.04, d * 0.88), offset=(0, h * 0.5, 0), color=c.accent)]


def s_glass(c):
    h = c.r(0.4, 0.5)
    d = c.r(0.55, 0.7)
    return [part("cone", (d, h, d), offset=(0, 0.25, 0), rotation=(180, 0, 0), color=c.main),
            part("cylinder", (0.06, 0.4, 0.06), offset=(0, -0.15, 0), color=WHITE),
            part("cylinder", (d * 0.6, 0.05, d * 0.6), offset=(0, -0.37, 0), color=WHITE)]


def s_kettle(c):
    d = c.r(0.6, 0.75)
    return [part("sphere", (d, d, d), color=c.main),
            part("cylinder", (d * 0.9, 0.1, d * 0.9), offset=(0, -d * 0.4, 0), color=c.main),
            part("cylinder", (0.1, d * 0.5, 0.1), offset=(d * 0.55, d * 0.05, 0), rotation=(0, 0, -45), color=c.main),
            part("box", (d * 0.5, 0.08, 0.08), offset=(0, d * 0.58, 0), color=DARK)]


def s_pan(c):
    d = c.r(0.6, 0.7)
    return [part("cylinder", (d, 0.12, d), color=c.main),
            part("box", (0.5, 0.06, 0.1), offset=(d * 0.5 + 0.22, 0.02, 0), color=DARK)]


def s_basket(c):
    d = c.r(0.7, 0.85)
    h = c.r(0.4, 0.55)
    return [part("cylinder", (d, h, d), color=c.main),
            part("box", (d, 0.06, 0.06), offset=(0, h * 0.5 + 0.2, 0), color=c.accent),
            part("box", (0.06, 0.25, 0.06), offset=(d * 0.47, h * 0.5 + 0.08, 0), color=c.accent),
            part("box", (0.06, 0.25, 0.06), offset=(-d * 0.47, h * 0.5 + 0.08, 0), color=c.accent)]


def s_hat(c):
    brim = c.r(0.9, 1.0)
    crown = c.r(0.5, 0.6)
    h = c.r(0.35, 0.5)
    return [part("cylinder", (brim, 0.06, brim), color=c.main),
            part("cylinder", (crown, h, crown), offset=(0, h * 0.5, 0), color=c.main),
            part("cylinder", (crown * 1.03, 0.08, crown * 1.03), offset=(0, 0.07, 0), color=c.accent)]


def s_tall_hat(c):
    brim = c.r(0.75, 0.85)
    return [part("cylinder", (brim, 0.05, brim), offset=(0, -0.35, 0), color=c.main),
            part("cylinder", (brim * 0.65, 0.75, brim * 0.65), offset=(0, 0.03, 0), color=c.main),
            part("cylinder", (brim * 0.67, 0.1, brim * 0.67), offset=(0, -0.25, 0), color=c.accent)]


def s_pointy_hat(c):
    brim = c.r(0.85, 1.0)
    h = c.r(0.7, 0.85)
    tilt = c.r(0, 12)
    parts = [part("cylinder", (brim, 0.05, brim), offset=(0, -h * 0.4, 0), color=c.main),
             part("cone", (brim * 0.55, h, brim * 0.55), offset=(0, 0.05, 0), rotation=(0, 0, tilt), color=c.main)]
    if "Santa" in c.name:
        parts[0]["color"] = list(WHITE)
        parts.append(part("sphere", (0.18, 0.18, 0.18), offset=(0, h * 0.55, 0), color=WHITE))
    return parts


def s_cap(c):
    d = c.r(0.7, 0.8)
    return [part("sphere", (d, d, d), offset=(0, 0, 0), color=c.main),
            part("box", (d * 0.55, 0.05, d * 0.9), offset=(d * 0.5, -0.05, 0), color=c.accent),
            part("cylinder", (d * 1.0, 0.08, d * 1.0), offset=(0, -0.08, 0), color=c.main)]


def s_helmet(c):
    d = c.r(0.75, 0.85)
    parts = [part("sphere", (d, d, d), color=c.main),
             part("cylinder", (d * 1.2, 0.06, d * 1.2), offset=(0, -0.1, 0), color=c.accent)]
    if "Viking" in c.name:
        parts.append(part("cone", (0.16, 0.4, 0.16), offset=(d * 0.5, d * 0.25, 0), rotation=(0, 0, -50), color=WHITE))
        parts.append(part("cone", (0.16, 0.4, 0.16), offset=(-d * 0.5, d * 0.25, 0), rotation=(0, 0, 50), color=WHITE))
    return parts


def s_crown(c):
    d = c.r(0.75, 0.9)
    parts = [part("cylinder", (d, 0.3, d), color=c.main)]
    points = 5
    for i in range(points):
        a = 2 * math.pi * i / points
        parts.append(part("cone", (0.16, 0.3, 0.16), offset=(math.cos(a) * d * 0.4, 0.28, math.sin(a) * d * 0.4), color=c.main))
    parts.append(part("sphere", (0.14, 0.14, 0.14), offset=(0, 0, -d * 0.5), color=rgb(200, 30, 60)))
    return parts


def s_mortarboard(c):
    return [part("box", (0.95, 0.06, 0.95), offset=(0, 0.15, 0), rotation=(0, 45, 0), color=c.main),
            part("cylinder", (0.55, 0.3, 0.55), color=c.main),
            part("box", (0.04, 0.35, 0.04), offset=(0.4, -0.02, 0), color=rgb(240, 190, 40))]


def s_vehicle(c):
    length = c.r(0.95, 1.05)
    height = c.r(0.25, 0.35)
    width = c.r(0.45, 0.55)
    cabin = c.r(0.45, 0.6)
    wheel = c.r(0.24, 0.32)
    tall = any(k in c.name for k in ("Truck", "Bus", "Ambulance", "Caravan", "Jeep", "Van", "Carriage"))
    if tall:
        height *= 1.6
    low = any(k in c.name for k in ("Ferrari", "F1", "Racing"))
    parts = [part("box", (length, height, width), offset=(0, wheel * 0.5, 0), color=c.main),
             part("box", (length * cabin, height * (0.6 if low else 0.8), width * 0.9),
                  offset=(-length * 0.08, wheel * 0.5 + height * 0.75, 0), color=shade(c.main, 0.8))]
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(part("cylinder", (wheel, 0.12, wheel),
                              offset=(sx * length * 0.32, 0, sz * width * 0.48), rotation=(90, 0, 0), color=DARK))
    if "Mixer" in c.name:
        parts.append(part("cylinder", (0.35, 0.5, 0.35), offset=(-0.15, wheel * 0.5 + height + 0.1, 0), rotation=(0, 0, 70), color=WHITE))
    return parts


def s_tank(c):
    return [part("box", (1.0, 0.3, 0.6), offset=(0, 0, 0), color=c.main),
            part("cylinder", (0.45, 0.2, 0.45), offset=(0, 0.25, 0), color=shade(c.main, 0.85)),
            part("cylinder", (0.08, 0.6, 0.08), offset=(0.4, 0.27, 0), rotation=(0, 0, 90), color=shade(c.main, 0.85)),
            part("capsule", (0.2, 1.05, 0.2), offset=(0, -0.15, 0.3), rotation=(0, 0, 90), color=DARK),
            part("capsule", (0.2, 1.05, 0.2), offset=(0, -0.15, -0.3), rotation=(0, 0, 90), color=DARK)]


def s_train(c):
    return [part("box", (1.0, 0.35, 0.45), offset=(0, 0, 0), color=c.main),
            part("box", (0.35, 0.35, 0.45), offset=(-0.32, 0.35, 0), color=shade(c.main, 0.8)),
            part("cylinder", (0.12, 0.25, 0.12), offset=(0.3, 0.3, 0), color=DARK),
            part("cylinder", (0.25, 0.5, 0.25), offset=(0.12, 0.1, 0), rotation=(0, 0, 90), color=shade(c.main, 0.9)),
            part("cylinder", (0.25, 0.1, 0.25), offset=(0.3, -0.2, 0.24), rotation=(90, 0, 0), color=DARK),
            part("cylinder", (0.25, 0.1, 0.25), offset=(-0.3, -0.2, 0.24), rotation=(90, 0, 0), color=DARK)]


def s_bike(c):
    wheel = c.r(0.4, 0.48)
    one = "Unicycle" in c.name
    parts = [part("cylinder", (wheel, 0.06, wheel), offset=(0 if one else -0.32, 0, 0), rotation=(90, 0, 0), color=DARK)]
    if not one:
        parts.append(part("cylinder", (wheel, 0.06, wheel), offset=(0.32, 0, 0), rotation=(90, 0, 0), color=DARK))
        parts.append(part("box", (0.7, 0.06, 0.06), offset=(0, wheel * 0.45, 0), rotation=(0, 0, c.r(-10, 10)), color=c.main))
    parts.append(part("box", (0.06, 0.45, 0.06), offset=(0, wheel * 0.5, 0), color=c.main))
    parts.append(part("box", (0.2, 0.05, 0.12), offset=(0, wheel * 0.5 + 0.24, 0), color=DARK))
    return parts


def s_plane(c):
    length = c.r(0.95, 1.05)
    return [part("capsule", (0.22, length, 0.22), rotation=(0, 0, 90), color=c.main),
            part("box", (0.25, 0.04, 0.9), offset=(0.05, 0, 0), color=c.accent),
            part("box", (0.15, 0.25, 0.04), offset=(-length * 0.42, 0.12, 0), color=c.accent),
            part("box", (0.12, 0.03, 0.35), offset=(-length * 0.42, 0.02, 0), color=c.accent)]


def s_helicopter(c):
    return [part("sphere", (0.55, 0.55, 0.55), color=c.main),
            part("box", (0.55, 0.1, 0.1), offset=(-0.45, 0.05, 0), color=c.main),
            part("box", (1.0, 0.02, 0.08), offset=(0, 0.33, 0), rotation=(0, c.r(0, 90), 0), color=DARK),
            part("cylinder", (0.05, 0.08, 0.05), offset=(0, 0.28, 0), color=DARK),
            part("box", (0.6, 0.04, 0.04), offset=(0, -0.3, 0.15), color=DARK),
            part("box", (0.6, 0.04, 0.04), offset=(0, -0.3, -0.15), color=DARK)]


def s_rocket(c):
    h = c.r(0.65, 0.75)
    return [part("cylinder", (0.32, h, 0.32), color=c.main),
            part("cone", (0.32, 0.3, 0.32), offset=(0, h * 0.5 + 0.15, 0), color=c.accent),
            part("box", (0.5, 0.2, 0.04), offset=(0, -h * 0.4, 0), color=c.accent),
            part("box", (0.04, 0.2, 0.5), offset=(0, -h * 0.4, 0), color=c.accent)]


def s_ufo(c):
    d = c.r(0.9, 1.0)
    return [part("cylinder", (d, 0.15, d), color=c.main),
            part("sphere", (d * 0.45, d * 0.45, d * 0.45), offset=(0, 0.12, 0), color=rgb(150, 220, 240)),
            part("cylinder", (d * 0.6, 0.1, d * 0.6), offset=(0, -0.1, 0), color=shade(c.main, 0.7))]


def s_boat(c):
    length = c.r(0.95, 1.05)
    parts = [part("box", (length, 0.25, 0.4), color=c.main),
             part("box", (length * 0.7, 0.12, 0.35), offset=(0, -0.17, 0), color=shade(c.main, 0.7))]
    if "Sub" in c.name:
        parts = [part("capsule", (0.35, length, 0.35), rotation=(0, 0, 90), color=c.main),
                 part("box", (0.25, 0.25, 0.15), offset=(0, 0.25, 0), color=c.main),
                 part("cylinder", (0.04, 0.2, 0.04), offset=(0.05, 0.45, 0), color=DARK)]
    else:
        parts.append(part("cylinder", (0.05, 0.8, 0.05), offset=(0, 0.5, 0), color=WOOD))
        parts.append(part("box", (0.4, 0.55, 0.02), offset=(0.18, 0.5, 0), color=WHITE))
    return parts


def s_quadruped(c):
    length = c.r(0.65, 0.8)
    body = c.r(0.38, 0.48)
    leg = c.r(0.22, 0.32)
    head = c.r(0.3, 0.38)
    neck = 0.45 if "Giraffe" in c.name else 0.0
    parts = [part("capsule", (body, length + body * 0.2, body), offset=(0, leg * 0.5 + body * 0.35, 0), rotation=(0, 0, 90), color=c.main),
             part("sphere", (head, head, head), offset=(length * 0.5 + head * 0.2, leg * 0.5 + body * 0.6 + neck, 0), color=c.main)]
    if neck:
        parts.append(part("cylinder", (0.14, neck + 0.2, 0.14), offset=(length * 0.45, leg * 0.5 + body * 0.5 + neck * 0.5, 0), rotation=(0, 0, -15), color=c.main))
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(part("cylinder", (0.1, leg, 0.1), offset=(sx * length * 0.33, 0, sz * body * 0.3), color=shade(c.main, 0.75)))
    ears = "cone" if any(k in c.name for k in ("Cat", "Fox", "Wolf", "Tiger", "Leopard", "Rabbit", "Bunny", "Unicorn")) else "sphere"
    ear = 0.12 if ears == "sphere" else 0.11
    ear_h = 0.22 if "Rabbit" in c.name or "Bunny" in c.name else 0.14
    for sz in (-1, 1):
        parts.append(part(ears, (ear, ear_h if ears == "cone" else ear, ear),
                          offset=(length * 0.5 + head * 0.15, leg * 0.5 + body * 0.6 + neck + head * 0.5, sz * head * 0.3), color=c.accent))
    if "Unicorn" in c.name:
        parts.append(part("cone", (0.08, 0.3, 0.08), offset=(length * 0.5 + head * 0.4, leg * 0.5 + body * 0.6 + neck + head * 0.55, 0), rotation=(0, 0, -30), color=rgb(240, 200, 60)))
    return parts


def s_round_animal(c):
    d = c.r(0.7, 0.85)
    parts = [part("sphere", (d, d, d), color=c.main),
             part("sphere", (d * 0.3, d * 0.3, d * 0.3), offset=(d * 0.28, d * 0.35, d * 0.2), color=WHITE),
             part("sphere", (d * 0.3, d * 0.3, d * 0.3), offset=(d * 0.28, d * 0.35, -d * 0.2), color=WHITE)]
    if "Octopus" in c.name:
        for i in range(4):
            a = 2 * math.pi * i / 4 + 0.4
            parts.append(part("capsule", (0.12, 0.5, 0.12), offset=(math.cos(a) * d * 0.35, -d * 0.5, math.sin(a) * d * 0.35), rotation=(0, 0, 0), color=c.main))
    elif "Hedgehog" in c.name:
        for i in range(5):
            a = math.pi * (0.2 + 0.6 * i / 4)
            parts.append(part("cone", (0.14, 0.3, 0.14), offset=(-math.cos(a) * d * 0.45, math.sin(a) * d * 0.45, 0), rotation=(0, 0, 90 - math.degrees(a)), color=shade(c.main, 0.6)))
    else:
        parts.append(part("box", (d * 0.6, 0.1, d * 0.9), offset=(0, -d * 0.45, 0), color=shade(c.main, 0.7)))
    return parts


def s_bird(c):
    d = c.r(0.55, 0.65)
    head = c.r(0.32, 0.38)
    upright = any(k in c.name for k in ("Owl", "Pinguin"))
    if upright:
        return [part("capsule", (d, d * 1.5, d), color=c.main),
                part("sphere", (d * 0.25, d * 0.25, d * 0.25), offset=(d * 0.35, d * 0.45, d * 0.15), color=WHITE),
                part("sphere", (d * 0.25, d * 0.25, d * 0.25), offset=(d * 0.35, d * 0.45, -d * 0.15), color=WHITE),
                part("cone", (0.1, 0.15, 0.1), offset=(d * 0.52, d * 0.3, 0), rotation=(0, 0, -90), color=rgb(245, 160, 30)),
                part("box", (0.1, d * 0.8, 0.08), offset=(0, 0, d * 0.5), color=shade(c.main, 0.7)),
                part("box", (0.1, d * 0.8, 0.08), offset=(0, 0, -d * 0.5), color=shade(c.main, 0.7))]
    return [part("sphere", (d, d, d), color=c.main),
            part("sphere", (head, head, head), offset=(d * 0.45, d * 0.4, 0), color=c.main),
            part("cone", (0.1, 0.18, 0.1), offset=(d * 0.45 + head * 0.55, d * 0.38, 0), rotation=(0, 0, -90), color=rgb(245, 160, 30)),
            part("box", (d * 0.6, 0.06, d * 0.3), offset=(-d * 0.05, d * 0.1, d * 0.45), rotation=(20, 0, 0), color=c.accent),
            part("box", (d * 0.6, 0.06, d * 0.3), offset=(-d * 0.05, d * 0.1, -d * 0.45), rotation=(-20, 0, 0), color=c.accent),
            part("cone", (0.18, 0.25, 0.18), offset=(-d * 0.55, d * 0.1, 0), rotation=(0, 0, 70), color=c.accent)]


def s_bug(c):
    d = c.r(0.45, 0.55)
    parts = [part("capsule", (d, d * 1.6, d), rotation=(0, 0, 90), color=c.main),
             part("sphere", (d * 0.6, d * 0.6, d * 0.6), offset=(d * 0.9, 0, 0), color=DARK)]
    if any(k in c.name for k in ("Butterfly", "Dragonfly", "Bee", "Fly")):
        wing = (0.55, 0.03, 0.4) if "Butterfly" in c.name else (0.35, 0.02, 0.5)
        parts.append(part("box", wing, offset=(0, d * 0.5, d * 0.45), rotation=(-20, 0, 0), color=c.accent))
        parts.append(part("box", wing, offset=(0, d * 0.5, -d * 0.45), rotation=(20, 0, 0), color=c.accent))
    else:
        for sx in (-1, 0, 1):
            parts.append(part("box", (0.05, 0.05, d * 1.8), offset=(sx * d * 0.4, -d * 0.35, 0), color=DARK))
    return parts


def s_fish(c):
    length = c.r(0.75, 0.9)
    d = c.r(0.32, 0.42)
    return [part("capsule", (d, length, d), rotation=(0, 0, 90), color=c.main),
            part("cone", (d * 0.9, 0.3, d * 0.9), offset=(-length * 0.55, 0, 0), rotation=(0, 0, 90), color=c.accent),
            part("box", (0.25, 0.2, 0.03), offset=(0, d * 0.5, 0), rotation=(0, 0, -20), color=c.accent),
            part("sphere", (0.08, 0.08, 0.08), offset=(length * 0.35, d * 0.12, d * 0.4), color=DARK)]


def s_tool(c):
    handle = c.r(0.55, 0.7)
    head_kind = c.rng.choice(["box", "box", "cylinder", "cone"])
    parts = [part("cylinder", (0.09, handle, 0.09), offset=(0, -0.2, 0), color=WOOD if c.rng.random() < 0.5 else DARK)]
    if head_kind == "box":
        parts.append(part("box", (c.r(0.3, 0.5), c.r(0.2, 0.35), c.r(0.08, 0.15)), offset=(0, handle * 0.5 - 0.05, 0), color=c.main))
    elif head_kind == "cylinder":
        parts.append(part("cylinder", (c.r(0.15, 0.25), c.r(0.3, 0.45), c.r(0.15, 0.25)), offset=(0, handle * 0.5, 0), rotation=(0, 0, 90), color=c.main))
    else:
        parts.append(part("cone", (c.r(0.15, 0.22), c.r(0.25, 0.4), c.r(0.15, 0.22)), offset=(0, handle * 0.5 + 0.1, 0), color=c.main))
    return parts


def s_blade(c):
    return [part("box", (0.1, c.r(0.7, 0.8), c.r(0.03, 0.05)), offset=(0, 0.15, 0), color=METAL if "Sword" not in c.name else shade(METAL, 1.1)),
            part("box", (0.35, 0.06, 0.08), offset=(0, -0.25, 0), color=c.main),
            part("cylinder", (0.08, 0.25, 0.08), offset=(0, -0.4, 0), color=WOOD)]


def s_stick(c):
    length = c.r(0.85, 1.0)
    d = c.r(0.08, 0.14)
    parts = [part("cylinder", (d, length, d), color=c.main)]
    if c.rng.random() < 0.6:
        parts.append(part("cone", (d, 0.15, d), offset=(0, length * 0.5 + 0.07, 0), color=c.accent))
    parts.append(part("cylinder", (d * 1.1, length * 0.15, d * 1.1), offset=(0, -length * 0.42, 0), color=c.accent))
    return parts


def s_racket(c):
    d = c.r(0.55, 0.65)
    return [part("cylinder", (d, 0.05, d * 0.8), offset=(0, 0.2, 0), rotation=(90, 0, 0), color=c.main),
            part("cylinder", (0.08, 0.4, 0.08), offset=(0, -0.3, 0), color=DARK)]


def s_book(c):
    w, h, t = c.r(0.7, 0.85), c.r(0.85, 1.0), c.r(0.15, 0.25)
    return [part("box", (w, h, t), color=c.main),
            part("box", (w * 0.95, h * 0.95, t * 0.8), offset=(0.03, 0, 0), color=WHITE),
            part("box", (0.05, h, t * 1.05), offset=(-w * 0.5, 0, 0), color=shade(c.main, 0.7))]


def s_flat(c):
    w, h = c.r(0.8, 1.0), c.r(0.6, 0.8)
    return [part("box", (w, 0.05, h), color=c.main),
            part("box", (w * 0.6, 0.06, h * 0.15), offset=(0, 0.005, h * 0.2), color=c.accent)]


def s_device(c):
    w, h, t = c.r(0.5, 0.7), c.r(0.8, 1.0), c.r(0.1, 0.18)
    return [part("box", (w, h, t), color=c.main if c.main != WHITE else DARK),
            part("box", (w * 0.8, h * 0.55, 0.02), offset=(0, h * 0.12, -t * 0.5), color=rgb(40, 60, 90)),
            part("box", (w * 0.7, h * 0.2, 0.02), offset=(0, -h * 0.3, -t * 0.5), color=c.accent)]


def s_screen(c):
    w, h = c.r(0.9, 1.0), c.r(0.6, 0.7)
    return [part("box", (w, h, 0.08), offset=(0, 0.15, 0), color=DARK),
            part("box", (w * 0.9, h * 0.85, 0.02), offset=(0, 0.15, -0.045), color=rgb(80, 140, 200)),
            part("box", (0.1, 0.25, 0.1), offset=(0, -0.3, 0), color=DARK),
            part("box", (0.45, 0.05, 0.3), offset=(0, -0.42, 0), color=DARK)]


def s_box(c):
    w, h, d = c.r(0.6, 0.9), c.r(0.5, 0.8), c.r(0.5, 0.8)
    parts = [part("box", (w, h, d), color=c.main)]
    detail = c.rng.randrange(3)
    if detail == 0:
        parts.append(part("box", (w * 1.02, h * 0.15, d * 1.02), offset=(0, h * 0.2, 0), color=c.accent))
    elif detail == 1:
        knob = min(w, d) * 0.4
        parts.append(part("cylinder", (knob, h * 0.25, knob), offset=(0, h * 0.6, 0), color=c.accent))
    else:
        parts.append(part("box", (w * 0.7, h * 0.5, 0.04), offset=(0, 0, -d * 0.5 - 0.02), color=c.accent))
    return parts


def s_gift(c):
    s = c.r(0.65, 0.8)
    return [part("box", (s, s, s), color=c.main),
            part("box", (s * 1.02, s * 1.02, 0.1), color=c.accent),
            part("box", (0.1, s * 1.02, s * 1.02), color=c.accent),
            part("sphere", (0.22, 0.22, 0.22), offset=(0, s * 0.55, 0), color=c.accent)]


def s_chest(c):
    w, h, d = c.r(0.85, 1.0), c.r(0.4, 0.5), c.r(0.55, 0.65)
    return [part("box", (w, h, d), color=c.main),
            part("cylinder", (d, w, d), offset=(0, h * 0.5, 0), rotation=(0, 0, 90), color=c.main),
            part("box", (0.15, 0.2, 0.05), offset=(0, h * 0.35, -d * 0.52), color=rgb(240, 190, 40))]


def s_bag(c):
    w, h, d = c.r(0.7, 0.85), c.r(0.6, 0.75), c.r(0.3, 0.4)
    return [part("box", (w, h, d), color=c.main),
            part("box", (0.06, 0.3, 0.06), offset=(w * 0.3, h * 0.5 + 0.12, 0), color=c.accent),
            part("box", (0.06, 0.3, 0.06), offset=(-w * 0.3, h * 0.5 + 0.12, 0), color=c.accent),
            part("box", (w * 0.66, 0.06, 0.06), offset=(0, h * 0.5 + 0.27, 0), color=c.accent)]


def s_appliance(c):
    s = c.r(0.75, 0.9)
    return [part("box", (s, s, s * 0.85), color=c.main if c.rng.random() < 0.5 else WHITE),
            part("cylinder", (s * 0.55, 0.06, s * 0.55), offset=(0, -0.05, -s * 0.43), rotation=(90, 0, 0), color=rgb(120, 170, 210)),
            part("box", (s * 0.8, s * 0.12, 0.04), offset=(0, s * 0.38, -s * 0.43), color=c.accent)]


def s_furniture(c):
    w, d = c.r(0.8, 1.0), c.r(0.55, 0.75)
    leg = c.r(0.4, 0.55)
    parts = [part("box", (w, 0.08, d), offset=(0, leg * 0.5, 0), color=c.main)]
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(part("box", (0.07, leg, 0.07), offset=(sx * w * 0.42, 0, sz * d * 0.42), color=shade(c.main, 0.7)))
    if any(k in c.name for k in ("Chair", "Sofa", "Cradle")):
        parts.append(part("box", (0.07, 0.5, d), offset=(-w * 0.46, leg * 0.5 + 0.28, 0), color=c.main))
    return parts


def s_tree(c):
    trunk = c.r(0.4, 0.5)
    kind = "cone" if any(k in c.name for k in ("Chistmas", "Pine", "Christmas")) else "sphere"
    parts = [part("cylinder", (0.15, trunk, 0.15), offset=(0, -0.3, 0), color=WOOD)]
    if kind == "cone":
        parts.append(part("cone", (0.8, 0.5, 0.8), offset=(0, 0.05, 0), color=c.main))
        parts.append(part("cone", (0.6, 0.45, 0.6), offset=(0, 0.32, 0), color=c.main))
    else:
        d = c.r(0.7, 0.85)
        parts.append(part("sphere", (d, d, d), offset=(0, 0.15, 0), color=c.main if c.main != WHITE else LEAF))
    return parts


def s_flower(c):
    stem = c.r(0.6, 0.75)
    head = c.r(0.3, 0.45)
    return [part("cylinder", (0.06, stem, 0.06), offset=(0, -0.15, 0), color=LEAF),
            part("cylinder", (head * 1.3, 0.06, head * 1.3), offset=(0, stem * 0.5 - 0.1, 0), rotation=(80, 0, 0), color=c.main),
            part("sphere", (head * 0.5, head * 0.5, head * 0.5), offset=(0, stem * 0.5 - 0.1, -0.04), color=rgb(240, 190, 40)),
            part("box", (0.25, 0.02, 0.1), offset=(0.1, -0.2, 0), rotation=(0, 0, 30), color=LEAF)]


def s_mushroom(c):
    cap = c.r(0.75, 0.9)
    return [part("cylinder", (0.25, 0.45, 0.25), offset=(0, -0.2, 0), color=WHITE),
            part("sphere", (cap, cap, cap), offset=(0, 0.05, 0), color=c.main),
            part("cylinder", (cap * 1.01, 0.05, cap * 1.01), offset=(0, 0.03, 0), color=shade(c.main, 0.8))]


def s_cactus(c):
    return [part("capsule", (0.3, 0.9, 0.3), color=c.main),
            part("capsule", (0.16, 0.4, 0.16), offset=(0.25, 0.05, 0), color=c.main),
            part("capsule", (0.16, 0.35, 0.16), offset=(-0.25, 0.15, 0), color=c.main),
            part("cylinder", (0.45, 0.2, 0.45), offset=(0, -0.45, 0), color=rgb(200, 100, 60))]


def s_sign(c):
    plate_kind = c.rng.choice(["box", "cylinder"])
    pole = c.r(0.7, 0.85)
    parts = [part("cylinder", (0.06, pole, 0.06), offset=(0, -0.15, 0), color=METAL),
             part("cylinder", (0.3, 0.05, 0.3), offset=(0, -0.15 - pole * 0.5, 0), color=DARK)]
    if plate_kind == "box":
        parts.append(part("box", (c.r(0.5, 0.65), c.r(0.35, 0.5), 0.04), offset=(0, pole * 0.5 - 0.05, 0), color=c.main))
    else:
        d = c.r(0.45, 0.55)
        parts.append(part("cylinder", (d, 0.04, d), offset=(0, pole * 0.5 - 0.05, 0), rotation=(90, 0, 0), color=c.main))
    return parts


def s_traffic_cone(c):
    return [part("cone", (0.55, 0.8, 0.55), offset=(0, 0.05, 0), color=c.main if c.main != WHITE else rgb(245, 120, 20)),
            part("box", (0.7, 0.08, 0.7), offset=(0, -0.36, 0), color=c.main if c.main != WHITE else rgb(245, 120, 20)),
            part("cylinder", (0.38, 0.08, 0.38), offset=(0, 0.0, 0), color=WHITE)]


def s_lamp(c):
    return [part("cylinder", (0.4, 0.06, 0.4), offset=(0, -0.42, 0), color=DARK),
            part("cylinder", (0.06, 0.6, 0.06), offset=(0, -0.1, 0), color=METAL),
            part("cone", (0.6, 0.35, 0.6), offset=(0, 0.3, 0), color=c.main)]


def s_bulb(c):
    return [part("sphere", (0.6, 0.6, 0.6), offset=(0, 0.15, 0), color=c.main if c.main != WHITE else rgb(250, 240, 160)),
            part("cylinder", (0.28, 0.3, 0.28), offset=(0, -0.25, 0), color=METAL)]


def s_candle(c):
    h = c.r(0.6, 0.75)
    return [part("cylinder", (0.3, h, 0.3), color=c.main),
            part("cone", (0.12, 0.22, 0.12), offset=(0, h * 0.5 + 0.12, 0), color=rgb(250, 170, 30)),
            part("cylinder", (0.5, 0.06, 0.5), offset=(0, -h * 0.5, 0), color=METAL)]


def s_figure(c):
    body_h = c.r(0.5, 0.6)
    head = c.r(0.32, 0.4)
    parts = [part("cylinder", (0.45, body_h, 0.45), offset=(0, -0.15, 0), color=c.main),
             part("sphere", (head, head, head), offset=(0, body_h * 0.5 - 0.1 + head * 0.45, 0), color=SKIN if c.rng.random() < 0.6 else c.main)]
    top = c.rng.choice(["cone", "box", "sphere", None])
    if top:
        parts.append(part(top, (0.2, 0.2, 0.2), offset=(0, body_h * 0.5 + head, 0), color=c.accent))
    parts.append(part("cylinder", (0.55, 0.07, 0.55), offset=(0, -0.15 - body_h * 0.5, 0), color=c.accent))
    return parts


def s_snowman(c):
    return [part("sphere", (0.55, 0.55, 0.55), offset=(0, -0.25, 0), color=WHITE),
            part("sphere", (0.42, 0.42, 0.42), offset=(0, 0.17, 0), color=WHITE),
            part("sphere", (0.3, 0.3, 0.3), offset=(0, 0.48, 0), color=WHITE),
            part("cone", (0.06, 0.18, 0.06), offset=(0.17, 0.48, 0), rotation=(0, 0, -90), color=rgb(245, 130, 30))]


def s_ghost(c):
    return [part("capsule", (0.6, 0.95, 0.6), color=c.main),
            part("sphere", (0.13, 0.13, 0.13), offset=(0.25, 0.18, 0.12), color=DARK),
            part("sphere", (0.13, 0.13, 0.13), offset=(0.25, 0.18, -0.12), color=DARK)]


def s_robot(c):
    return [part("box", (0.5, 0.5, 0.35), color=c.main),
            part("box", (0.38, 0.3, 0.3), offset=(0, 0.42, 0), color=METAL),
            part("cylinder", (0.04, 0.15, 0.04), offset=(0, 0.64, 0), color=DARK),
            part("box", (0.12, 0.4, 0.12), offset=(0.33, 0, 0), color=METAL),
            part("box", (0.12, 0.4, 0.12), offset=(-0.33, 0, 0), color=METAL)]


def s_bear(c):
    return [part("sphere", (0.6, 0.6, 0.6), offset=(0, -0.15, 0), color=c.main),
            part("sphere", (0.45, 0.45, 0.45), offset=(0, 0.3, 0), color=c.main),
            part("sphere", (0.16, 0.16, 0.16), offset=(0.17, 0.5, 0), color=c.main),
            part("sphere", (0.16, 0.16, 0.16), offset=(-0.17, 0.5, 0), color=c.main),
            part("sphere", (0.15, 0.15, 0.15), offset=(0, 0.27, -0.2), color=c.accent)]


def s_heart(c):
    s = c.r(0.45, 0.55)
    return [part("sphere", (s, s, s), offset=(-s * 0.35, s * 0.25, 0), color=c.main),
            part("sphere", (s, s, s), offset=(s * 0.35, s * 0.25, 0), color=c.main),
            part("cone", (s * 1.45, s * 1.1, s * 0.9), offset=(0, -s * 0.3, 0), rotation=(0, 0, 180), color=c.main)]


def s_star(c):
    arms = 5 if c.rng.random() < 0.7 else 6
    length = c.r(0.85, 1.0)
    parts = []
    for i in range(arms):
        a = 360.0 * i / arms
        rad = math.radians(a)
        parts.append(part("cone", (0.28, length * 0.5, 0.2),
                          offset=(-math.sin(rad) * length * 0.22, math.cos(rad) * length * 0.22, 0),
                          rotation=(0, 0, a), color=c.main))
    parts.append(part("cylinder", (0.35, 0.2, 0.35), rotation=(90, 0, 0), color=c.main))
    return parts


def s_gem(c):
    d = c.r(0.75, 0.9)
    return [part("cone", (d, d * 0.7, d), offset=(0, -d * 0.2, 0), rotation=(180, 0, 0), color=c.main),
            part("cylinder", (d, d * 0.2, d), offset=(0, d * 0.25, 0), color=shade(c.main, 1.2)),
            part("cylinder", (d * 0.6, d * 0.12, d * 0.6), offset=(0, d * 0.4, 0), color=shade(c.main, 1.35))]


def s_ring(c):
    d = c.r(0.7, 0.85)
    return [part("cylinder", (d, 0.12, d), rotation=(90, 0, 0), color=c.main),
            part("cylinder", (d * 0.6, 0.14, d * 0.6), rotation=(90, 0, 0), color=shade(c.main, 0.7)),
            part("sphere", (0.25, 0.25, 0.25), offset=(0, d * 0.5, 0), color=rgb(150, 220, 245))]


def s_shield(c):
    s = c.r(0.85, 1.0)
    return [part("cylinder", (s, 0.1, s), rotation=(90, 0, 0), color=c.main),
            part("cylinder", (s * 0.6, 0.12, s * 0.6), rotation=(90, 0, 0), color=c.accent),
            part("sphere", (0.2, 0.2, 0.2), offset=(0, 0, -0.05), color=METAL)]


def s_capsule_item(c):
    h = c.r(0.85, 1.0)
    d = c.r(0.3, 0.45)
    return [part("capsule", (d, h, d), rotation=(0, 0, c.r(0, 30)), color=c.main),
            part("cylinder", (d * 1.05, h * 0.2, d * 1.05), rotation=(0, 0, c.r(0, 30)), color=c.accent)]


def s_generic(c):
    kind = c.rng.randrange(6)
    m, a = c.main, c.accent
    if kind == 0:
        s = c.r(0.6, 0.8)
        return [part("box", (s, s * 0.7, s * 0.8), color=m),
                part("sphere", (s * 0.6, s * 0.6, s * 0.6), offset=(0, s * 0.45, 0), color=a)]
    if kind == 1:
        h = c.r(0.7, 0.9)
        return [part("cylinder", (0.5, h, 0.5), color=m),
                part("box", (0.7, 0.12, 0.3), offset=(0, h * 0.5, 0), color=a),
                part("cylinder", (0.6, 0.08, 0.6), offset=(0, -h * 0.5, 0), color=a)]
    if kind == 2:
        return [part("box", (c.r(0.8, 1.0), c.r(0.25, 0.35), c.r(0.5, 0.6)), color=m),
                part("cylinder", (0.3, 0.35, 0.3), offset=(0, 0.3, 0), color=a),
                part("box", (0.15, 0.15, 0.15), offset=(0.3, 0.25, 0), color=a)]
    if kind == 3:
        return [part("capsule", (0.4, c.r(0.8, 1.0), 0.4), rotation=(0, 0, 90), color=m),
                part("sphere", (0.35, 0.35, 0.35), offset=(0.35, 0.15, 0), color=a),
                part("cone", (0.25, 0.3, 0.25), offset=(-0.35, 0.2, 0), color=a)]
    if kind == 4:
        s = c.r(0.55, 0.7)
        return [part("sphere", (s, s, s), color=m),
                part("cylinder", (0.2, 0.45, 0.2), offset=(0, s * 0.5 + 0.1, 0), color=a),
                part("box", (s * 1.1, 0.08, 0.2), offset=(0, -s * 0.3, 0), color=a)]
    return [part("cone", (c.r(0.7, 0.85), c.r(0.6, 0.8), c.r(0.7, 0.85)), color=m),
            part("cylinder", (0.8, 0.1, 0.8), offset=(0, -0.35, 0), color=a),
            part("sphere", (0.2, 0.2, 0.2), offset=(0, 0.4, 0), color=a)]


# 3-row-by-5 pixel glyphs (variable width) for letters, digits and marks.
GLYPHS = {
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": ["###", "#..", "#.#", "#.#", "###"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "J": ["..#", "..#", "..#", "#.#", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#"], "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"], "P": ["###", "#.#", "###", "#..", "#.."],
    "Q": ["###", "#.#", "#.#", "###", "..#"], "R": ["###", "#.#", "##.", "#.#", "#.#"],
    "S": [".##", "#..", ".#.", "..#", "##."], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "W": ["#...#", "#...#", "#.#.#", "##.##", "#...#"], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "0": [".#.", "#.#", "#.#", "#.#", ".#."], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "!": ["#", "#", "#", ".", "#"], "?": ["###", "..#", ".##", "...", ".#."],
}


def glyph_boxes(rows):
    """Merges a pixel glyph into boxes: horizontal runs per row, then equal runs stacked down."""
    runs = []
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            if row[x] == "#":
                start = x
                while x < len(row) and row[x] == "#":
                    x += 1
                runs.append([start, x, y, y + 1])
            else:
                x += 1
    merged = []
    for run in runs:
        for box in merged:
            if box[0] == run[0] and box[1] == run[1] and box[3] == run[2] and box[1] - box[0] == 1:
                box[3] = run[3]
                break
        else:
            merged.append(list(run))
    return merged


def s_glyph(c, symbol):
    rows = GLYPHS[symbol]
    pixel = 0.2
    depth = 0.28
    width = len(rows[0])
    parts = []
    for x0, x1, y0, y1 in glyph_boxes(rows):
        cx = ((x0 + x1) / 2 - width / 2) * pixel
        cy = (len(rows) / 2 - (y0 + y1) / 2) * pixel
        parts.append(part("box", ((x1 - x0) * pixel, (y1 - y0) * pixel, depth), offset=(cx, cy, 0), color=c.main))
    return parts


def glyph_symbol(name):
    if re.fullmatch(r"Text[A-Z]", name):
        return name[-1]
    if re.fullmatch(r"Number[0-9]", name):
        return name[-1]
    return {"ExclamationMark": "!", "QuestionMark": "?"}.get(name)


# Archetypes by name: explicit names first, then keywords (first match wins), then by category.
EXPLICIT = {}


def assign(builder, names):
    for n in words(names):
        EXPLICIT[n] = builder


assign(s_ball, """Bomb Ball Football Volleyball Basketball BillardBall Black8 DiscoBall Balloon Ballon
    Egg Egg1 Egg2 SwimRing Bacteria Buoy""")
assign(s_planet, "Planet Earth Moon")
assign(s_fruit, """Apple AppleGreen Orange Cherry Tomato Pumpkin Onion Garlic Mangosteen Pear Avokado
    Pea Kiwi Nut Acorn Watermelon WaterMelonWhole Lemon Yam Radish WhiteRadish Pineapple""")
assign(s_cluster, "Grape HollyBerry2")
assign(s_long_fruit, "Banana Eggplant Corn Chili Pepper Croissant FrenchBread HotDog Zepline Bumerang")
assign(s_cone_veg, "Carrot")
assign(s_disc, """Coin Chip Dolar Wheel Button Cookie Pizza Pie Tart ChocolatePie SawBlade Compass
    Gear Rulette PocketWatch WristWatch DigitalWatch Cassette Flopy ColorPalette Plaster Medal
    LimeSlice EvilEye Smileicon LikeIcon PeaceSymbol YingYang RecycleIconGreen ScoutIcon
    WeatherIcon FemaleSymbol MaleSymbol SnowFlake Rudder ChartWheel Fidget Spinner Yoyo
    InceptionSpinner CookingTimer Chronometer KitchenWeighing Scale WeighingMachine Socket
     Drum Djembe Tambourine BottleCap Pagoda ProductTeam DorvikSignature""")
assign(s_clock, "Clock")
assign(s_stack_disc, "Hamburger HamburgerWithCheese Macaron Sandwich TriangleCutGrilledCheese Cake CupCake Waffle")
assign(s_bottle, """Bottle Juice PotionBlue PotionRed Sauce Sprite Beer SakeBottle Perfume SoapLiquid
    SprayBottle PillBottle BabyBottle Disinfectant DishWashingBottle FiveLtBottle BicycleWaterBottle
    CarboyWater Ink Flask Vase Anfora Glue Uhu NailPolish Hardal ProteinShake Thermos
    FireExtinguisher GasCylinder GasCanister OilCan SunProtectCream WaterBottlePump 
    WhiskeyFlask Shaker""")
assign(s_jar, "Jar JamJar HoneyJar Yogurt YogurtWithGroin Pot DogFoodBowl Colander NoodleBox Tub Ceramic")
assign(s_can, "Can TomatoCan Battery SardinesBox2 Log Roll Dynamite Tankard Cooler")
assign(s_cup, "Cup CoffeeCup TeaCup EspressoCup GlassMug Creamer Pitcher Grail DiamondGrail")
assign(s_glass, "Cocktail CocktailRed DripCoffeeGlass FruitCocktail IceCream IceCreamPink ToGoCup CokeCup IceCreamScoop")
assign(s_kettle, "Kettle KettleGreen CoffeePot RetroTeaPot TurkishCofeePot EspressoMaker FrenchPress PressureCooker ")
assign(s_pan, "Pan Turner Badminton")
assign(s_basket, "Basket BasketWood BasketEaster BirdNest Cradle")
assign(s_hat, "Hat CrownHat FeatherHat FanHat FlamingoHat BeerHat ShamanHat PirateHat ")
assign(s_tall_hat, "CylinderHat ChefHat")
assign(s_pointy_hat, "WitchHat SantaHat SombreroHat PharaohHat")
assign(s_cap, "BaseballHat")
assign(s_helmet, "Helmet HardHat FirefighterHat FootballHelmet VikingHelmet Igloo")
assign(s_crown, "Crown")
assign(s_mortarboard, "BachelorHat")
assign(s_vehicle, """Car Ferrari Jeep MiniCooper WosWos Ambulance PolisCar Truck IceCreamTruck FireTruck
    SchoolBus Tractor Excavator RoadRoller MixerTruck HotDogCar Caravan F1Car Triportor SandWagon
    CowboyCarriage LawnMower  SantaSled""")
assign(s_tank, "Tank Canon")
assign(s_train, "Train")
assign(s_bike, "Bicycle Scooter BalanceBike Unicycle Stroller WheelBarrowPink ShoppingCart")
assign(s_plane, "Airplane ToyPlane PaperPlane Drone PilotWings")
assign(s_helicopter, "Helicopter")
assign(s_rocket, "Rocket RocketGold Firework LightHouse")
assign(s_ufo, "Ufo")
assign(s_boat, "Ship Boat SailBoat PaperShip PirateShip Submarine")
assign(s_quadruped, """Cat Cow Dog Elephant Fox Giraffe Hippo Horse Leopard LesserPanda Monkey Mouse
    Panda Pig Rabbit Sheep Tiger Wolf Zebra Deer Unicorn Ram Bunny Koala Dinosaur Lion JapanCat
    CowPurple PandaCute BaloonDog RockingHorse FullHorse DinoToy FoxToy EasterBunny2 BankerLamb
    PiggyBank""")
assign(s_round_animal, "Frog Octopus Hedgehog Caretta Chick")
assign(s_bird, """Duck Eagle Hen Owl Quail Swan Parrot TucanBird Pinguin PurpleOwl RubberDuck DuckToy
    PlasticChicken OrigamiCrane""")
assign(s_bug, "Ant Bee Butterfly Dragonfly Fly Ladybug Spider")
assign(s_fish, "Fish Fish01 Shark Whale ClownFish Seahorse")
assign(s_tool, """Axe  Shovel Spanner Driver Wrenche PipeWrench2 CrowBar Pliers Trowel Peeler
    Squeegee Plunger Brush HairBrush PaintRoller ShavingBrush ScrubbingBrush Dustpan Key ModernKey
    CarKey IndianAxe JokeHammer Broom Fork Spoon MagnifyingGlass Grater Secateurs GardenScissors
    WireCutter Caliper Chainsaw Drill Grinder Cutter LintRoller Razor Gillette HairDryer
    MeltGlueGun SiliconGun StableGun LaserGun WaterGun1 GardenWateringGun FireBlower GasPompHead
    Hook Opener Tirbuson PizzaSlicer WalnutCracker NailCutter Epilator HairClipper HandMixer
    Mikser Microscope Telescope BarkodReader Iron RetroIron""")
assign(s_blade, "Sword Knife PocketKnife Scissors NinjaStar Dart DartArrow")
assign(s_stick, """Pen Pencil InkPen HighLighter BigCrayon MagicStick BaseballBat Candle Bone RollingPin
    Flashlight HandLamp Thermometer DigitalThermomether BabyThermometer Whistle PanFlute Harmonica
    Pena Lipstick RollOn ToothPaste Labut Bamboo Sprout BarberPole RomanColumn  Trumpet
    Saxophone Horn Klaxon Metronom Matrushka""")
assign(s_racket, "Racket PingPongRacket Guitar ElectricGuitar Ukulele Violin Mirror HandBrush Maraca")
assign(s_book, "Book Book2 File Case Abacus")
assign(s_flat, """Letter Newspaper Card Domino Leaf AutumnLeaf Kleenex Tissue CreditCard PhotoFilm
    ChoppingBoard SurfBoard Skateboard RetroSkateboard Sled Slider TeaBag Barcod Shell Clover
    FlipFlop Slippers HeeledSlippers CatShowerSandal Panduf Palet Papyon  Stamp""")
assign(s_device, """SmartPhones Phone3310Red Phone5110 RemoteControl Calculator Gameboy Tamagotchi
    Ipod WalkieTolkie PosMachine GoPro Charger IpadCharger UsbCarCharger Usb AirPod Plug
    ViewMaster3D Polaroid RetroCamera VideoCamera VintageCamcorder PhotoMachine RetroPhotoMachine
    LensBox Zippo""")
assign(s_screen, "Monitor LapTop RetroTv GameMachine Window")
assign(s_box, """Box Dice  MilkBox JuiceBox Cheese Bread ChocolateBar Toaster Radio Stereo
    Suitcase ToolBox ToolBoxModern FirstAidBag MoneyBox CashRegister TypeWriter FaxMachine
    GameConsole SewingMachine Blender CoffeeGrinder MeatGrinder LetterBox BirdHouse Jigsaw Lego
    RubicCupColorful GeometricPuzzleToy LetterPuzzle JokeBox Anvil GoldBar Energy  Soap
    Sponge CarSponge Eraser Staple StapleRemover TapeHolder Perforator Attach KlipsUp
    BulldogPaperClip Clasp ClothesPeg Pin SafetyPin Radiators Barricade Barrier Stairs
    RecordPlayer Phonograph CarouselMusicBox Kalimba Piano Xylophone Accordion HeadPhones
    SatelliteAntenna SecurityCam FireAlarm HotWaterBag TravelPillow SleepingBag Sunbed PetCarrier
    GarbageContainer BeeHive Cooker Oven GasCooker HandGripper PilatesWeight Dumbell KettleBell
    RetroWeight SpiritLevel SetSquare Measuares PencilSharpener MechanicalSharpener Mousev2 
    MouseTrap MouseIcon MouseIconFinger DoorKnocker  PadLock Lock PhoneBox ClassicPhone
    RetroTelephone ReceptionBell Bell BikeRingBell JoyStick PlaystationJoyStick Glass3D
    JokeGlasses EyeGlasses HeartGlasses RetroSunGlasses VrGlasses SkiGoogles SlepGoggle
    ScubaMask RetroScubaMask Binoculars WoodenModel WoodenSpinner HelezonToy Teether BabyRattle
    Pacifier BabyPyramid TopToySpinner Top CactusToy CloudToy MushroomToy SailorToy WizardToy
    PatatoHead BoxingGlove Gloves OvenGlove InlineSkate RetrorRollerBlade HockeySkate
    IceSkateArtistic CowboyBoots Shoes Stiletto Clog DogCollar Wallet HandBag PradaBag CraftBag
    Bag Backpack Armor Propeller WindMill DutchWindMill Tap WateringCan Funnel Hanger Comb2
    AfroComb Kranpon Karabina JokeTeeth SpreyColor Klaket SandGlass MagicLamp VikingHorn Magnet
    Castle Pyramid IndianTent Route66 TrafficLight2  FluorescentBulb Candlestick
     Ring2 Chalanger  LandMine SpikeBall GasLantern GasLamp CactusLamp JapanLantern
    DeskLamp Lamp DeskFan Fan WashingMachine VacuumCleaner  Ice QuestionBox TreasureChest
    GiftBox""")
assign(s_gift, "GiftBox QuestionBox JokeBox")
assign(s_chest, "TreasureChest LetterBox Suitcase")
assign(s_bag, """Bag Backpack HandBag PradaBag CraftBag FirstAidBag GoldCoinBag1 GoldCoinBag2 Wallet
    SleepingBag HotWaterBag PetCarrier Cooler""")
assign(s_appliance, "WashingMachine Oven  FaxMachine CashRegister Radiators GarbageContainer Toaster")
assign(s_furniture, "Chair Table Desk CoffeeTable Taboret Sofa RockingChair Sunbed Cradle ")
assign(s_tree, "Brocoli Tree Oak ChistmasTree Palm Pinecone BouquetofFlowers")
assign(s_flower, "Rose Tulip Daisy SunFlower DancingFlower")
assign(s_mushroom, "Mushroom MushroomRed MushroomToy")
assign(s_cactus, "Cactus CactusToy CactusLamp")
assign(s_sign, """Sign Stop AttentionSign WetFloorSign ParkSign BikeSign TaxiSign ExitSign AirportSign
    TwoWaySign CrossWalkSign WcSignLadies WcSignMan Route66 TrafficLight2 MapPin FireHydrant
    SpothLight SatelliteAntenna""")
assign(s_traffic_cone, "Cone")
assign(s_lamp, "Lamp DeskLamp GasLantern GasLamp JapanLantern DeskFan Fan Megaphone Funnel")
assign(s_bulb, "Bulb FluorescentBulb Mike RetroMic")
assign(s_candle, "Candle Candlestick")
assign(s_figure, """Queen King Pawn Doll GeishaDoll Matrushka Soldier Clown Angel GardenDwarf
    ScarecrowOrange Voltron Org SailorToy WizardToy ChessHorse Trophy  """)
assign(s_snowman, "Snowman")
assign(s_ghost, "Ghost Cloud CloudToy")
assign(s_robot, "Robot")
assign(s_bear, "TeddyBear Skull")
assign(s_heart, "Heart")
assign(s_star, "Star StarlightCandy NoelCandy")
assign(s_gem, """Jewel DiamondBlue DiamondPink DiamondGreen DiamondPurple DiamondPurple2 DiamondRed
    Ring WeddingRing""")
assign(s_ring, "Ring Ring2 WeddingRing")
assign(s_shield, "Shield VikingShield CaptainAmericaShield")
assign(s_capsule_item, """RugbyBall Candy CandyInWrapper Pretzel Gingerbread Meat ChickenLeg RoastedChicken BBQ
    Barbecue Ham FriedEgg FriedPotato DonutCream Taco Salt PepperMill LemonSqueezer Cooker
     Rainbow   """)

CATEGORY_FALLBACK = {
    "Animals": s_quadruped, "Food": s_capsule_item, "Home": s_box, "School": s_stick, "Toys": s_box,
    "Music": s_racket, "RPG": s_gem, "Nature": s_tree, "Hat": s_hat, "Car": s_vehicle,
}


def build_parts(name, category, rng):
    c = Ctx(name, rng)
    symbol = glyph_symbol(name)
    if symbol is not None:
        # Letters share one colour wheel so that neighbours in the alphabet differ.
        index = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?".index(symbol)
        c.main = hsv((index * 0.381966) % 1.0, 0.75, 0.92)
        return s_glyph(c, symbol)
    builder = EXPLICIT.get(name) or CATEGORY_FALLBACK.get(category) or s_generic
    return builder(c)


# ---------------------------------------------------------------------------------------------
# Geometry helpers: bounds (rotation order Z, then X, then Y, as the engine applies Euler angles),
# normalisation to a target size, volume and mass.

def rot_matrix(deg):
    x, y, z = (math.radians(v) for v in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry, mul(rx, rz))


def local_extent(p):
    sx, sy, sz = p["size"]
    prim = p["primitive"]
    if prim == "box":
        return (sx, sy, sz)
    if prim == "sphere":
        return (sx, sx, sx)
    return (sx, sy, sx)


def bounds(parts):
    lo = [math.inf] * 3
    hi = [-math.inf] * 3
    for p in parts:
        ex = local_extent(p)
        m = rot_matrix(p["rotation"])
        for cx in (-0.5, 0.5):
            for cy in (-0.5, 0.5):
                for cz in (-0.5, 0.5):
                    local = (cx * ex[0], cy * ex[1], cz * ex[2])
                    world = [sum(m[i][k] * local[k] for k in range(3)) + p["offset"][i] for i in range(3)]
                    for i in range(3):
                        lo[i] = min(lo[i], world[i])
                        hi[i] = max(hi[i], world[i])
    return lo, hi


def volume(p):
    sx, sy, sz = p["size"]
    prim = p["primitive"]
    if prim == "box":
        return sx * sy * sz
    if prim == "sphere":
        return math.pi / 6 * sx ** 3
    if prim == "cylinder":
        return math.pi / 4 * sx * sx * sy
    if prim == "cone":
        return math.pi / 12 * sx * sx * sy
    r = sx / 2
    return math.pi * r * r * (sy - sx) + 4 / 3 * math.pi * r ** 3


def normalise(parts, target):
    """Centres the parts on their bounds and scales them so that the largest extent is `target`."""
    lo, hi = bounds(parts)
    centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
    largest = max(hi[i] - lo[i] for i in range(3))
    k = target / largest
    for p in parts:
        prim = p["primitive"]
        p["offset"] = [(p["offset"][i] - centre[i]) * k for i in range(3)]
        p["size"] = [v * k for v in p["size"]]
        if prim == "sphere":
            p["size"] = [p["size"][0]] * 3
        elif prim in ("cylinder", "capsule", "cone"):
            p["size"][2] = p["size"][0]
        if prim == "capsule" and p["size"][1] < p["size"][0]:
            p["size"][1] = p["size"][0]
    return parts


# Masses grow with an item's volume between these bounds. The lightest item still weighs enough
# that the board's throw-back impulse (at most (0, 10, 12)) sends it off at under 16 units a
# second, as fast as the shuffle's jump, so the walls and the ceiling stop it.
MIN_MASS = 1.0
MAX_MASS = 2.5
VOLUME_OF_MIN_MASS = 0.08
VOLUME_OF_MAX_MASS = 0.5


def item_mass(volume_sum):
    share = (volume_sum - VOLUME_OF_MIN_MASS) / (VOLUME_OF_MAX_MASS - VOLUME_OF_MIN_MASS)
    return MIN_MASS + (MAX_MASS - MIN_MASS) * max(0.0, min(1.0, share))


def rounded(value, digits=4):
    r = round(value, digits)
    return 0.0 if r == 0 else float(r)


def finish_part(p):
    """The part as the asset holds it: three decimals; a zero offset or rotation is left out (the
    record's default)."""
    def vec(v, digits=3):
        return {"x": rounded(v[0], digits), "y": rounded(v[1], digits), "z": rounded(v[2], digits)}
    out = {"primitive": p["primitive"], "size": vec(p["size"])}
    if any(rounded(v, 3) != 0 for v in p["offset"]):
        out["offset"] = vec(p["offset"])
    if any(rounded(v, 2) != 0 for v in p["rotation"]):
        out["rotation"] = vec(p["rotation"], 2)
    out["color"] = {"r": rounded(p["color"][0], 3), "g": rounded(p["color"][1], 3), "b": rounded(p["color"][2], 3), "a": 1.0}
    return out


def display_name(name):
    symbol = glyph_symbol(name)
    if symbol is not None and name.startswith("Text"):
        return "Letter " + symbol
    spaced = re.sub(r"(?<=[a-z])(?=[A-Z0-9])|(?<=[A-Z])(?=[A-Z][a-z])|(?<=[0-9])(?=[A-Z])", " ", name)
    return spaced


# ---------------------------------------------------------------------------------------------

def read_types():
    return [(name, int(value)) for _, (name, value) in generated.read_list(TYPE_LIST, 2)]


def pack_of(value, first_pack_value):
    """Default for the first kinds; the rest spread over Pack1..Pack82 in value order, as evenly as
    the counts allow (7 or 8 kinds each)."""
    if value <= LAST_DEFAULT_VALUE:
        return PACK_DEFAULT
    remaining = first_pack_value[1] - first_pack_value[0]
    index = (value - first_pack_value[0]) * PACK_COUNT // remaining
    return index + PACK_FIRST


def seed_of(name):
    return int.from_bytes(hashlib.sha256(name.encode("utf-8")).digest()[:8], "big")


def build():
    types = read_types()
    last_value = types[-1][1]
    span = (LAST_DEFAULT_VALUE + 1, last_value + 1)
    records = []
    preview_counter = {}
    for name, value in types:
        rng = random.Random(seed_of(name))
        category = category_of(name)
        pack = pack_of(value, span)
        parts = build_parts(name, category, rng)
        target = 1.0 if glyph_symbol(name) else 0.85 + 0.3 * rng.random()
        parts = normalise(parts, target)
        mass = item_mass(sum(volume(p) for p in parts))
        preview_counter[pack] = preview_counter.get(pack, 0) + 1
        order = preview_counter[pack]
        records.append({
            "PairMatchPack": pack,
            "PairMatchItemType": value,
            "PairMatchCategory": CATEGORY[category],
            "PairMatchItemPrefabName": name,
            "PairMatchItemName": display_name(name),
            "PreviewOrder": order,
            "PreviewPosition": {"x": 0.0, "y": 0.0, "z": 0.0},
            "PreviewRotation": {"x": 0.0, "y": 180.0, "z": 0.0},
            "PreviewScale": {"x": rounded(72 / target, 2), "y": rounded(72 / target, 2), "z": rounded(72 / target, 2)},
            "Shape": {"mass": rounded(mass, 3), "parts": [finish_part(p) for p in parts]},
        })
    check(records)
    return records


def check(records):
    """The rules the game's loader and board generation rely on; the script fails on any breach."""
    counts = {}
    usable = {}
    shapes = {}
    for r in records:
        counts[r["PairMatchPack"]] = counts.get(r["PairMatchPack"], 0) + 1
        name = r["PairMatchItemPrefabName"]
        if name not in EXCLUDED and r["PairMatchCategory"] != CATEGORY["Letters"]:
            usable[r["PairMatchPack"]] = usable.get(r["PairMatchPack"], 0) + 1
        if r["PairMatchPack"] != PACK_DEFAULT and r["PreviewOrder"] > PREVIEW_SLOTS:
            sys.exit(f"{name}: preview slot {r['PreviewOrder']} beyond {PREVIEW_SLOTS}")
        shape = r["Shape"]
        if not shape["parts"] or not (shape["mass"] > 0):
            sys.exit(f"{name}: empty shape or bad mass")
        for p in shape["parts"]:
            if p["primitive"] not in PRIMITIVES:
                sys.exit(f"{name}: unknown primitive {p['primitive']}")
            s = p["size"]
            if not (s["x"] > 0 and s["y"] > 0 and s["z"] > 0):
                sys.exit(f"{name}: size not positive {s}")
            if p["primitive"] == "capsule" and s["y"] < s["x"]:
                sys.exit(f"{name}: capsule shorter than wide")
        key = json.dumps(shape, sort_keys=True)
        if key in shapes:
            sys.exit(f"{name}: same shape as {shapes[key]}")
        shapes[key] = name
    for pack in range(PACK_DEFAULT, PACK_DEFAULT + PACK_COUNT + 1):
        if usable.get(pack, 0) < MIN_USABLE_PER_PACK:
            sys.exit(f"pack value {pack}: only {usable.get(pack, 0)} kinds usable in levels")
    if counts[PACK_DEFAULT] <= max(v for k, v in counts.items() if k != PACK_DEFAULT):
        sys.exit("the Default pack must be the largest")


def render(records):
    lines = [json.dumps(r, separators=(",", ":"), ensure_ascii=False) for r in records]
    return "[\n" + ",\n".join(lines) + "\n]\n"


# ---------------------------------------------------------------------------------------------
# The compact form (read by PairMatchItemCatalog::ParseCompact).
#
# UTF-8 lines ending in "\n"; lines starting with "#" are comments. The first other line is
# "pair-match-items<TAB>1<TAB><record count>". Then one line per record of items.json, in order,
# its fields separated by tabs:
#   PairMatchPack, PairMatchItemType, PairMatchCategory, PairMatchItemPrefabName,
#   PairMatchItemName, PreviewOrder, PreviewPosition x y z, PreviewRotation x y z,
#   PreviewScale x y z, Shape mass, the number of parts, then for each part: primitive,
#   size x y z, offset x y z, rotation x y z, color r g b a.
# Numbers are written as Python writes them (the shortest text that reads back as the same
# double); an empty number field stands for a member absent from the JSON, which keeps the game's
# default. Texts are written as they are and must be present, without tabs or line breaks.

COMPACT_TAG = "pair-match-items"
COMPACT_VERSION = 1


def render_compact(json_text):
    records = json.loads(json_text)
    if not isinstance(records, list):
        sys.exit("items.json: not a list of records")

    def number(value, where, whole=False):
        if value is None:
            return ""
        if isinstance(value, bool) or not isinstance(value, (int, float)) or (whole and not isinstance(value, int)):
            sys.exit(f"items.json: {where} is not {'a whole number' if whole else 'a number'}: {value!r}")
        if isinstance(value, float) and not math.isfinite(value):
            sys.exit(f"items.json: {where} is not finite")
        return repr(value)

    def text(value, where):
        if not isinstance(value, str) or "\t" in value or "\n" in value or "\r" in value:
            sys.exit(f"items.json: {where} is not a one-line text without tabs: {value!r}")
        return value

    def members(value, where, names):
        if value is None:
            return [""] * len(names)
        if not isinstance(value, dict):
            sys.exit(f"items.json: {where} is not an object")
        return [number(value.get(n), f"{where}.{n}") for n in names]

    lines = [f"{COMPACT_TAG}\t{COMPACT_VERSION}\t{len(records)}"]
    xyz = ("x", "y", "z")
    for i, r in enumerate(records):
        where = f"record {i}"
        if not isinstance(r, dict):
            sys.exit(f"items.json: {where} is not an object")
        shape = r.get("Shape")
        if not isinstance(shape, dict) or not isinstance(shape.get("parts"), list):
            sys.exit(f"items.json: {where} has no Shape with parts")
        fields = [
            number(r.get("PairMatchPack"), f"{where}.PairMatchPack", True),
            number(r.get("PairMatchItemType"), f"{where}.PairMatchItemType", True),
            number(r.get("PairMatchCategory"), f"{where}.PairMatchCategory", True),
            text(r.get("PairMatchItemPrefabName"), f"{where}.PairMatchItemPrefabName"),
            text(r.get("PairMatchItemName"), f"{where}.PairMatchItemName"),
            number(r.get("PreviewOrder"), f"{where}.PreviewOrder", True),
            *members(r.get("PreviewPosition"), f"{where}.PreviewPosition", xyz),
            *members(r.get("PreviewRotation"), f"{where}.PreviewRotation", xyz),
            *members(r.get("PreviewScale"), f"{where}.PreviewScale", xyz),
            number(shape.get("mass"), f"{where}.Shape.mass"),
            str(len(shape["parts"])),
        ]
        for k, part in enumerate(shape["parts"]):
            at = f"{where}.Shape.parts[{k}]"
            if not isinstance(part, dict):
                sys.exit(f"items.json: {at} is not an object")
            fields += [
                text(part.get("primitive"), f"{at}.primitive"),
                *members(part.get("size"), f"{at}.size", xyz),
                *members(part.get("offset"), f"{at}.offset", xyz),
                *members(part.get("rotation"), f"{at}.rotation", xyz),
                *members(part.get("color"), f"{at}.color", ("r", "g", "b", "a")),
            ]
        lines.append("\t".join(fields))
    return "\n".join(lines) + "\n"


def main():
    text = render(build())
    generated.run(__file__, [TYPE_LIST, EXCLUDED_LIST, PACKS_HEADER, CATEGORIES_HEADER],
                  {OUTPUT: text, COMPACT: render_compact(text)})


if __name__ == "__main__":
    main()
