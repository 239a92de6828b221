#!/usr/bin/env python3
"""Sources that could cost far more than their size, each beside a harmless twin of that size.

    costly.py NAME [twin] > program
"""
import sys


def parameters(count):
    return ",".join(f"p{n}" for n in range(count))


def message(twin=False, size=2_000_000):
    """A duplicate function whose type holds a long function type 256 times (the twin: never)."""
    inner = "int" if twin else "g"
    duplicate = f"fn f({parameters(255)}: {inner}): {inner} {{ return p0; }}\n"
    return f"fn g({'a' * size}: int) {{ return; }}\n" + duplicate * 2


def shared_type(twin=False, size=4_000_000):
    """One long type expression that 255 parameters share (the twin: one)."""
    operators = "".join(f"operator `{op}`(a: int): int {{ return a; }}\n" for op in "+*")
    term = "*".join("a" * 1500)
    kind = "+".join([term] * (size // len(term)))
    return f"{operators}var a = 1;\nfn f({parameters(1 if twin else 255)}: {kind}) {{ return; }}\n"


def cascade(twin=False, loops=1050, filler=520):
    """Jumps that push each other into their long form, a few at a time (the twin: none do).

    The inner loops start just below position 65,535, and the `break`s before them fall just short
    of the long form. Widened `continue`s widen `break`s, which push one more loop over the limit.
    """
    def padding(size):
        return "1;" * (size % 2) + "nil;" * ((size - 5 * (size % 2)) // 2)

    breaks = 4 * loops + 4
    first_break = 39 * loops + 10
    first_loop = 65536 - 4 * (loops - 1) - (20 if twin else 0)
    return ("{while(false){" + padding(first_break - 4) + "break;" * breaks
            + padding(first_loop - first_break - 3 * breaks)
            + "while(true){" * loops + ("continue;" * 12 + "}") * loops + "}"
            + ("if(false)" + "for(;;)" * 1000 + "{}") * filler + "}\n")


SHAPES = {shape.__name__: shape for shape in (message, shared_type, cascade)}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in SHAPES:
        sys.exit(__doc__ + "\nNAME is one of: " + ", ".join(SHAPES))
    sys.stdout.write(SHAPES[sys.argv[1]](twin=sys.argv[2:] == ["twin"]))
