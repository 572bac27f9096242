#!/usr/bin/env python3
"""Writes cases.txt, the reference table of the 96-bit decimal arithmetic.

The results come from Python's own decimal module (and exact fractions for
quotients and binary rounding), applying the rules of the arithmetic directly
and by brute force: try every scale, keep the first that fits. Nothing here
follows the C++ algorithms, so the table is an independent check of them.

Rules:
- A value is a magnitude below 2^96, a sign and a scale 0..28.
- +, -, *: the exact result at its natural scale (the larger scale for + and
  -, the sum of the scales for *) if that is at most 28 and the magnitude fits;
  otherwise rounded half to even at the largest scale at which it fits.
- /: the exact quotient at the smallest scale >= max(0, scale a - scale b) if
  it has at most 28 digits after the point and fits; otherwise rounded half to
  even at the largest scale (at most 28) at which it fits.
- An integer part beyond 96 bits is "overflow"; a zero divisor is
  "division-by-zero".
- from double / float: rounded half to even to 15 / 7 significant digits and
  at most 28 decimals, trailing zeros dropped, zero is "0".
- to double / float: the nearest binary value; to integers: rounded half to
  even, "overflow" outside the type's range.
- Text: optional '-', digits, and '.' with exactly scale digits when the scale
  is not 0; parsing takes an optional sign, digits and optionally '.' digits.

Run it from anywhere: python3 generate.py (stdlib only, deterministic).
"""

import math
import os
import random
import re
import struct
from decimal import ROUND_HALF_EVEN, Context, Decimal
from fractions import Fraction

MAX = 2**96 - 1
MAX_SCALE = 28
EXACT = Context(prec=400, rounding=ROUND_HALF_EVEN, Emax=10**6, Emin=-(10**6))


class Failure(Exception):
    pass


def overflow():
    raise Failure("overflow")


def split(value):
    """(negative, magnitude, scale) of a Decimal with a non-positive exponent."""
    sign, digits, exponent = value.as_tuple()
    magnitude = int("".join(map(str, digits)))
    if exponent > 0:
        magnitude *= 10**exponent
        exponent = 0
    return sign == 1, magnitude, -exponent


def text(negative, magnitude, scale):
    digits = str(magnitude).rjust(scale + 1, "0")
    body = digits[:-scale] + "." + digits[-scale:] if scale else digits
    return ("-" if negative else "") + body


def text_of(value):
    return text(*split(value))


def operand(source):
    value = Decimal(source)
    negative, magnitude, scale = split(value)
    assert magnitude <= MAX and scale <= MAX_SCALE, source
    assert text(negative, magnitude, scale) == source, source
    return value


def fit(exact, natural_scale):
    """The exact value at the largest scale <= min(natural, 28) that fits."""
    for scale in range(min(natural_scale, MAX_SCALE), -1, -1):
        rounded = exact.quantize(Decimal(1).scaleb(-scale), context=EXACT)
        if split(rounded)[1] <= MAX:
            return text_of(rounded)
    overflow()


def add(a, b):
    return fit(EXACT.add(a, b), max(split(a)[2], split(b)[2]))


def subtract(a, b):
    return fit(EXACT.subtract(a, b), max(split(a)[2], split(b)[2]))


def multiply(a, b):
    return fit(EXACT.multiply(a, b), split(a)[2] + split(b)[2])


def divide(a, b):
    negative_a, magnitude_a, scale_a = split(a)
    negative_b, magnitude_b, scale_b = split(b)
    if magnitude_b == 0:
        raise Failure("division-by-zero")
    negative = negative_a != negative_b
    quotient = Fraction(magnitude_a, magnitude_b) * Fraction(10) ** (scale_b - scale_a)
    for scale in range(max(0, scale_a - scale_b), MAX_SCALE + 1):
        scaled = quotient * 10**scale
        if scaled.denominator == 1:
            if scaled.numerator <= MAX:
                return text(negative, scaled.numerator, scale)
            break
    for scale in range(MAX_SCALE, -1, -1):
        magnitude = round(quotient * 10**scale)  # Fraction rounds half to even
        if magnitude <= MAX:
            return text(negative, magnitude, scale)
    overflow()


def compare(a, b):
    return str(int(a.compare(b)))


INTEGER_RANGES = {
    "toint8": (-(2**7), 2**7 - 1),
    "touint8": (0, 2**8 - 1),
    "toint16": (-(2**15), 2**15 - 1),
    "touint16": (0, 2**16 - 1),
    "toint32": (-(2**31), 2**31 - 1),
    "touint32": (0, 2**32 - 1),
    "toint64": (-(2**63), 2**63 - 1),
    "touint64": (0, 2**64 - 1),
}


def to_integer(kind, a):
    value = int(a.to_integral_value(rounding=ROUND_HALF_EVEN))
    low, high = INTEGER_RANGES[kind]
    if not low <= value <= high:
        overflow()
    return str(value)


def to_double(a):
    return repr(float(a))  # correctly rounded by CPython


def nearest_float32(value):
    """The float32 nearest to a Fraction (ties to even), as a Python float."""
    if value == 0:
        return 0.0
    negative = value < 0
    value = abs(value)
    exponent = value.numerator.bit_length() - value.denominator.bit_length() - 24
    while value / Fraction(2) ** exponent >= 2**24:
        exponent += 1
    while value / Fraction(2) ** exponent < 2**23:
        exponent -= 1
    significand = round(value / Fraction(2) ** exponent)
    result = math.ldexp(significand, exponent)  # exact: 24 bits, normal range
    return -result if negative else result


def to_float(a):
    result = nearest_float32(Fraction(a))
    if result == 0 and a.is_signed():
        result = -0.0
    return repr(result)


def from_binary(number, digits):
    if math.isnan(number) or math.isinf(number):
        overflow()
    if number == 0:
        return "0"
    exact = Decimal(number)  # the binary value, exactly
    scale = min(digits - 1 - exact.adjusted(), MAX_SCALE)
    rounded = exact.quantize(Decimal(1).scaleb(-scale), context=EXACT)
    negative, magnitude, scale = split(rounded)
    if magnitude == 0:
        return "0"
    while scale > 0 and magnitude % 10 == 0:
        magnitude //= 10
        scale -= 1
    if magnitude > MAX:
        overflow()
    return text(negative, magnitude, scale)


def as_float32(number):
    return struct.unpack("<f", struct.pack("<f", number))[0]


PARSE_SYNTAX = re.compile(r"[+-]?[0-9]+(\.[0-9]+)?\Z")


def parse(source):
    if not PARSE_SYNTAX.match(source):
        raise Failure("not-a-number")
    value = Decimal(source)
    fraction = source.split(".")[1] if "." in source else ""
    return fit(value, len(fraction))


# ---------------------------------------------------------------- operands

M = str(MAX)
SPECIAL = [
    "0", "-0", "0.00", "-0.000", "1", "-1", "1.0", "1.00", "0.5", "-0.5", "1.5", "2.5", "-2.5", "3.5",
    "0.1", "0.01", "3", "7", "-7", "10", "12.50", "100",
    "0.0000000000000000000000000001", "-0.0000000000000000000000000001", "0.0000000000000000000000000005",
    "0.0000000000000000000000000015", "0.4999999999999999999999999999", "0.9999999999999999999999999999",
    "1.0000000000000000000000000000", "1.0000000000000000000000000001", "0.3333333333333333333333333333",
    "0.6666666666666666666666666667", "0.1428571428571428571428571429",
    M, "-" + M, "79228162514264337593543950334", "7.9228162514264337593543950335", "-7.9228162514264337593543950335",
    "7922816251426433759354395033.5", "39614081257132168796771975168", "39614081257132168796771975167",
    "9999999999999999999999999999", "1000000000000000000000000000", "0.07",
    "18446744073709551615", "18446744073709551616", "-18446744073709551616", "4294967295", "4294967296",
    "281474976710656", "281474976710655",
    "9223372036854775807", "-9223372036854775808", "9223372036854775807.5", "-9223372036854775808.5",
    "9223372036854775806.5", "-9223372036854775809", "18446744073709551615.5", "18446744073709551614.5",
    "2147483647.5", "2147483646.5", "-2147483648.5", "-2147483649.5", "4294967295.5", "4294967294.5",
    "127.5", "126.5", "-128.5", "-129.5", "255.5", "254.5", "32767.5", "-32768.5", "65535.5", "65534.5",
    "-0.6", "-0.4", "12345678901234567890.123456789", "-98765.4321", "0.000001", "1.23456789",
    "55.459713759985036315480765235", "3.1889456702518647418381822736", "2.4844626000795696302906079734",
]


def random_operand(rng):
    bits = rng.randint(1, 96)
    magnitude = rng.getrandbits(bits) | (1 << (bits - 1))
    scale = rng.randint(0, MAX_SCALE)
    return text(rng.random() < 0.4, magnitude, scale)


# ------------------------------------------------------------------- cases

def binary_cases(rng, pool):
    edge = [
        ("add", M, "1"), ("add", M, "0.4"), ("add", M, "0.5"), ("add", M, "0.6"), ("subtract", M, "0.5"),
        ("subtract", M, "1.5"), ("add", M, "-" + M), ("subtract", "-" + M, "1"), ("add", "-" + M, "-0.5"),
        ("add", "7.9228162514264337593543950335", "7.9228162514264337593543950335"),
        ("add", "0.0000000000000000000000000001", "1"), ("add", "0.0000000000000000000000000001", "10"),
        ("add", "0.0000000000000000000000000005", "10"), ("add", "0.0000000000000000000000000015", "10"),
        ("add", "7922816251426433759354395033.5", "0.07"), ("add", "18446744073709551615", "1"),
        ("add", "4294967295", "1"), ("subtract", "18446744073709551616", "1"), ("subtract", "4294967296", "1"),
        ("add", "1", "-1"), ("add", "-1", "1"), ("add", "-0", "-0"), ("add", "0", "-0"), ("subtract", "0", "0"),
        ("subtract", "-0", "0"), ("add", "0.00", "-0.000"), ("add", "1.0", "1.00"), ("subtract", "1.00", "1"),
        ("add", M, "0.0000000000000000000000000001"), ("subtract", "1", "0.0000000000000000000000000001"),
        ("multiply", M, "1"), ("multiply", M, "1.0"), ("multiply", M, "2"), ("multiply", M, "0.5"),
        ("multiply", M, "-1"), ("multiply", "39614081257132168796771975168", "2"),
        ("multiply", "281474976710656", "281474976710656"), ("multiply", "281474976710656", "281474976710655"),
        ("multiply", "18446744073709551616", "4294967295"), ("multiply", "18446744073709551616", "4294967296"),
        ("multiply", "0.0000000000000000000000000001", "0.0000000000000000000000000001"),
        ("multiply", "-0.0000000000000000000000000001", "0.5"), ("multiply", "0.0000000000000000000000000015", "0.1"),
        ("multiply", "0.0000000000000000000000000005", "0.5"), ("multiply", "0", "-7"), ("multiply", "-0", "-0"),
        ("multiply", "0.00", "0.000"), ("multiply", "1.0000000000000000000000000000", "1.0"),
        ("multiply", "7.9228162514264337593543950335", "7.9228162514264337593543950335"),
        ("multiply", "3.1889456702518647418381822736", "2.4844626000795696302906079734"),
        ("multiply", "9999999999999999999999999999", "10"), ("multiply", "9999999999999999999999999999", "100"),
        ("multiply", "0.9999999999999999999999999999", "0.9999999999999999999999999999"),
        ("multiply", "12.50", "0.01"), ("multiply", "-2.5", "2.5"),
        ("divide", "1", "3"), ("divide", "2", "3"), ("divide", "10", "3"), ("divide", "100", "3"),
        ("divide", "-1", "3"), ("divide", "1", "4"), ("divide", "10", "4"), ("divide", "1.00", "1"),
        ("divide", "1", "0.01"), ("divide", "12.50", "0.5"), ("divide", "1", "7"), ("divide", "22", "7"),
        ("divide", M, "0.1"), ("divide", M, "1"), ("divide", M, "1.0"), ("divide", M, "2"), ("divide", M, "3"),
        ("divide", M, "-" + M), ("divide", M, "7.9228162514264337593543950335"), ("divide", "1", M),
        ("divide", "0.0000000000000000000000000001", M), ("divide", "0.0000000000000000000000000001", "2"),
        ("divide", "0.0000000000000000000000000001", "3"), ("divide", "0.0000000000000000000000000003", "2"),
        ("divide", "39614081257132168796771975168", "0.5"), ("divide", "79228162514264337593543950334", "2"),
        ("divide", "55.459713759985036315480765235", "7"), ("divide", "1", "0"), ("divide", "0", "0"),
        ("divide", "-0", "0.00"), ("divide", "0", "5"), ("divide", "0.00", "1"), ("divide", "0", "0.01"),
        ("divide", "-0", "5"), ("divide", "0", "-5"), ("divide", "1", "0.0000000000000000000000000001"),
        ("divide", "7.9228162514264337593543950335", "0.0000000000000000000000000001"),
        ("divide", "0.9999999999999999999999999999", "0.9999999999999999999999999998"),
        ("divide", "18446744073709551616", "4294967296"), ("divide", "1000000000000000000000000000", "8"),
        ("divide", "0.1428571428571428571428571429", "0.1428571428571428571428571429"),
        ("compare", "1.0", "1.00"), ("compare", "0", "-0"), ("compare", "-0.00", "0"), ("compare", "1", "2"),
        ("compare", "-1", "-2"), ("compare", "-1", "1"), ("compare", "0", "0.0000000000000000000000000001"),
        ("compare", "-0.0000000000000000000000000001", "0"), ("compare", M, "79228162514264337593543950334"),
        ("compare", M, "7.9228162514264337593543950335"), ("compare", "1", "1.0000000000000000000000000001"),
        ("compare", "1", "1.0000000000000000000000000000"), ("compare", "-" + M, "-7.9228162514264337593543950335"),
        ("compare", "18446744073709551616", "18446744073709551615.5"), ("compare", "0.5", "0.4999999999999999999999999999"),
    ]
    operations = {"add": add, "subtract": subtract, "multiply": multiply, "divide": divide, "compare": compare}
    cases = list(edge)
    for name in operations:
        for _ in range(16):
            cases.append((name, rng.choice(pool), rng.choice(pool)))
    lines = []
    for name, left, right in cases:
        try:
            result = operations[name](operand(left), operand(right))
        except Failure as failure:
            result = str(failure)
        lines.append(f"{name} {left} {right} {result}")
    return lines


def conversion_cases(rng, pool):
    lines = []
    randoms = pool[len(SPECIAL):]
    for kind, (low, high) in INTEGER_RANGES.items():
        # The cases that say something about this width: near its limits, and
        # the roundings near zero for the narrowest and widest types.
        near_zero = kind in ("toint8", "touint8", "toint64", "touint64")
        for source in SPECIAL:
            value = Decimal(source)
            if not near_zero and abs(value) <= 1 and source not in ("-1", "-0.6"):
                continue
            if abs(value - low) <= 2 or abs(value - high) <= 2 or near_zero and abs(value) <= 1 or source == M:
                lines.append(conversion_line(kind, source, lambda a, k=kind: to_integer(k, a)))
        if kind in ("toint64", "touint64"):
            for source in randoms[:8]:
                lines.append(conversion_line(kind, source, lambda a, k=kind: to_integer(k, a)))
    for source in SPECIAL[::2] + randoms[:20]:
        lines.append(conversion_line("todouble", source, to_double))
    for source in SPECIAL[1::3] + randoms[20:32]:
        lines.append(conversion_line("tofloat", source, to_float))
    return lines


def conversion_line(kind, source, convert):
    try:
        result = convert(operand(source))
    except Failure as failure:
        result = str(failure)
    return f"{kind} {source} {result}"


def binary_source_cases(rng):
    doubles = [
        0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 0.3, 2.0 / 3.0, 1.0 / 3.0, 123.456, -98765.4321, 1e-10, 1e-20,
        1.2345678901234567e-14, 1e-28, 4e-29, 5e-29, 6e-29, 1e-29, 1e-300, 5e-324, 1e15, 1e16, 1e20,
        123456789012345678.0, 1234567890123455.0, 1234567890123465.0, 999999999999999.9, 9.9999999999999995e5,
        0.0999999999999999999, 7.9228162514264e28, 7.92281625142643e28, 7.922816251426434e28,
        7.922816251426435e28, 7.9228162514264345e28, 8e28, 1e29, -7.92281625142643e28, 1.7976931348623157e308,
        float("inf"), float("-inf"), float("nan"), 2.0**-1074, 2.0**52 + 0.5, 2.0**53 - 1, 9007199254740993.0,
        3.141592653589793, 2.718281828459045, 0.000123456789012345678, 100.0, 1e-5, 0.1 + 0.2,
    ]
    for _ in range(10):
        doubles.append(math.ldexp(rng.random() * 2 - 1, rng.randint(-100, 96)))
    lines = []
    for number in doubles:
        try:
            result = from_binary(number, 15)
        except Failure as failure:
            result = str(failure)
        lines.append(f"fromdouble {repr(number)} {result}")
    floats = [0.0, -0.0, 1.0, 0.1, 0.3, 1.0 / 3.0, 123.456, 16777217.0, 1e-7, 1e-28, 3.4028234663852886e38,
              7.922816e28, 7.9228163e28, 1234567.5, 1234568.5, 9999999.5, 0.05, -2.5e-5, float("inf")]
    for _ in range(6):
        floats.append(math.ldexp(rng.random() * 2 - 1, rng.randint(-90, 96)))
    for number in floats:
        single = as_float32(number) if not math.isinf(number) else number
        try:
            result = from_binary(single, 7)
        except Failure as failure:
            result = str(failure)
        lines.append(f"fromfloat {repr(single)} {result}")
    return lines


def parse_cases():
    sources = [
        "0", "-0", "+0", "-0.00", "007", "+12.50", "12.50", "1.000000000000000000000000000000",
        "0.00000000000000000000000000005", "0.00000000000000000000000000015", "0.000000000000000000000000000051",
        "0.00000000000000000000000000004999", "0.000000000000000000000000000000000001", M, "-" + M,
        M + ".4", M + ".5", M + ".49999999999999999999", "79228162514264337593543950336",
        "79228162514264337593543950335000", "7.92281625142643375935439503356", "7.92281625142643375935439503354",
        "10.0000000000000000000000000001", "10.00000000000000000000000000050", "10.0000000000000000000000000005",
        "10.0000000000000000000000000015", "000000000000000000000000000000000000000001.5",
        "1.", ".5", "1e5", "--1", "+-1", "0x10", "1,5", "1.2.3", "", "-", "+", ".", "1_000", "inf", "NaN",
    ]
    lines = []
    for source in sources:
        if not source:
            continue
        try:
            result = parse(source)
        except Failure as failure:
            result = str(failure)
        lines.append(f"parse {source} {result}")
    return lines


def main():
    rng = random.Random(20240611)
    pool = SPECIAL + [random_operand(rng) for _ in range(60)]
    lines = [
        "# Reference results of the 96-bit decimal arithmetic; written by generate.py, do not edit.",
        "# <operation> <operand>... <result>; results are texts, 'overflow', 'division-by-zero' or 'not-a-number'.",
    ]
    lines += binary_cases(rng, pool)
    lines += conversion_cases(rng, pool)
    lines += binary_source_cases(rng)
    lines += parse_cases()
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cases.txt")
    with open(path, "w", encoding="ascii") as table:
        table.write("\n".join(lines) + "\n")
    print(f"{len(lines) - 2} cases written to {path}")


if __name__ == "__main__":
    main()
