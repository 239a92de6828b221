#include "backend/vm.hpp"

#include "util/text.hpp"

#include <algorithm>
#include <string>

namespace zelk {
namespace {

[[noreturn, gnu::noinline]] void outOfBounds(std::string_view what) {
    throw RuntimeFault(concat("index out of bounds: ", what));
}

[[noreturn, gnu::noinline]] void unknownOpcode(std::uint8_t byte) {
    throw RuntimeFault(concat("value out of range: ", std::to_string(byte), " is not an opcode"));
}

/// The instruction at `position`, near or beyond the end of the code, filled up to four bytes.
[[gnu::noinline, gnu::cold]] std::uint64_t lastWindow(std::span<const std::uint8_t> code,
                                                      std::size_t position) {
    if (position >= code.size() || operandWidth(OpCode{code[position]}) >= code.size() - position) {
        outOfBounds("read outside the code");
    }
    Bytes<4> window{};
    std::ranges::copy(code.subspan(position), window.begin());
    return fromQuad(window);
}

/// Out of line, since it is rare and would crowd the registers of the loop.
template <class Item>
[[gnu::noinline, gnu::cold]] std::span<Item> grown(std::vector<Item>& items, std::size_t size) {
    items.resize(size);
    return items;
}

} // namespace

/// One run of one chunk. It holds by value all that the loop works with, and `run` inlines all of
/// its functions, so that it lives in the processor's registers.
class ZelkVM::Execution {
public:
    Execution(ZelkVM& vm, const Chunk& chunk)
        : vm_(vm), code_(chunk.code), consts_(chunk.consts), stack_(vm.stack_) {}

    /// Runs up to a `Return`, and returns the height of the stack.
    std::size_t dispatch() {
        using enum OpCode;
        while (true) {
            const std::size_t here = ip_;
            const std::uint8_t byte = readByte();
            switch (OpCode{byte}) {
            case LoadInt64: push(readInt64(readLong())); break;
            case LoadUInt64: push(readUInt64(readLong())); break;
            case LoadNil: push(getNil()); break;
            case LoadTrue: push(getBool(true)); break;
            case LoadFalse: push(getBool(false)); break;
            case LoadNan: push(getNan()); break;
            case LoadInf: push(getInf(true)); break;

            case Pop:
            case Raise:
            case Assert: drop(1); break;
            case PopN: drop(readShort()); break;

            case LoadVar: pushOrTest(variable(readLong())); break;
            case StoreVar:
                variable(readLong()) = peek();
                popIfNext();
                break;
            case LoadHeap: pushOrTest(loadHeap(readLong())); break;
            case StoreHeap:
                storeHeap(readLong(), peek());
                popIfNext();
                break;

            // A target outside the code, wrapped round or not, faults when it is read from.
            case Jump: ip_ = readShort(); break;
            case LongJump: ip_ = readLong(); break;
            case JumpForwards: ip_ = here + readShort(); break;
            case LongJumpForwards: ip_ = here + readLong(); break;
            case JumpBackwards: ip_ = here - readShort(); break;
            case LongJumpBackwards: ip_ = here - readLong(); break;
            case JumpIfFalse: jumpIf(false, here + readShort()); break;
            case LongJumpIfFalse: jumpIf(false, here + readLong()); break;
            case JumpIfTrue: jumpIf(true, here + readShort()); break;
            case LongJumpIfTrue: jumpIf(true, here + readLong()); break;
            case JumpIfFalsePop: jumpIfFalsePop(here + readShort()); break;
            case LongJumpIfFalsePop: jumpIfFalsePop(here + readLong()); break;
            case JumpIfFalseOrPop: jumpIfFalseOrPop(here + readShort()); break;
            case LongJumpIfFalseOrPop: jumpIfFalseOrPop(here + readLong()); break;

            case Return: return sp_;

            default: // No function is ever entered, so ReturnValue, Yield and Await do nothing yet.
                if (OpCode{byte} > Nop) {
                    unknownOpcode(byte);
                }
            }
        }
    }

private:
    /// Takes the opcode at `ip_`, and with it, in one read and one check, any operand that it has.
    std::uint8_t readByte() {
        window_ =
            ip_ < wholeWindows_ ? fromQuad(code_.subspan(ip_).first<4>()) : lastWindow(code_, ip_);
        ++ip_;
        return static_cast<std::uint8_t>(window_);
    }
    // These two take the operand that `readByte` has just fetched.
    std::size_t readShort() {
        ip_ += 2;
        return (window_ >> 8) & maxDouble;
    }
    std::size_t readLong() {
        ip_ += 3;
        return window_ >> 8;
    }

    ZelkObject readConstant(ObjectKind kind, std::size_t offset) const {
        if (offset + 8 > consts_.size()) {
            outOfBounds("read outside the constants");
        }
        return ZelkObject(kind, fromLong(consts_.subspan(offset).first<8>()));
    }
    ZelkObject readInt64(std::size_t offset) const {
        return readConstant(ObjectKind::Int64, offset);
    }
    ZelkObject readUInt64(std::size_t offset) const {
        return readConstant(ObjectKind::UInt64, offset);
    }

    void push(ZelkObject value) {
        if (sp_ + 1 >= stack_.size()) {
            stack_ = grown(vm_.stack_, 2 * stack_.size() + 1);
        }
        stack_[sp_++] = value;
    }
    void drop(std::size_t count) {
        if (count > sp_) {
            outOfBounds("pop from an empty stack");
        }
        sp_ -= count;
    }
    ZelkObject peek() { return variable(sp_ - 1); }
    ZelkObject& variable(std::size_t position) {
        if (position >= sp_) {
            outOfBounds("position outside the stack");
        }
        return stack_[position];
    }

    ZelkObject loadHeap(std::size_t slot) const {
        if (slot >= heap_.size() || !heap_[slot]) {
            outOfBounds("load from a heap slot that was never stored");
        }
        return *heap_[slot];
    }
    void storeHeap(std::size_t slot, ZelkObject value) {
        if (slot >= heap_.size()) {
            heap_ = grown(vm_.heap_, slot + 1);
        }
        heap_[slot] = value;
    }

    bool jumpIf(bool wanted, std::size_t target) {
        const bool taken = peek().boolean() == wanted;
        if (taken) [[unlikely]] { // Keeps it a branch, which the processor can run ahead of.
            ip_ = target;
        }
        return taken;
    }
    void jumpIfFalsePop(std::size_t target) {
        jumpIf(false, target);
        drop(1);
    }
    void jumpIfFalseOrPop(std::size_t target) {
        if (!jumpIf(false, target)) {
            drop(1);
        }
    }

    // Dispatching an instruction costs more than most instructions do. Two pairs are so common that
    // the first of each looks for the second, and carries it out on the spot.

    /// Takes the next instruction's opcode if it is `op`.
    bool match(OpCode op) {
        if (ip_ >= wholeWindows_ || OpCode{code_[ip_]} != op) {
            return false;
        }
        readByte();
        return true;
    }
    /// A name that is a condition: `if (name)`.
    void pushOrTest(ZelkObject value) {
        const std::size_t next = ip_;
        if (!match(OpCode::JumpIfFalsePop)) {
            return push(value);
        }
        const std::size_t target = next + readShort();
        if (!value.boolean()) [[unlikely]] {
            ip_ = target;
        }
    }
    /// An assignment that is a statement.
    void popIfNext() {
        if (match(OpCode::Pop)) {
            drop(1);
        }
    }

    ZelkVM& vm_;
    std::span<const std::uint8_t> code_;
    std::span<const std::uint8_t> consts_;
    std::span<ZelkObject> stack_;
    std::span<std::optional<ZelkObject>> heap_;
    std::size_t wholeWindows_ = code_.size() < 4 ? 0 : code_.size() - 3;
    std::uint64_t window_ = 0; ///< The four bytes at which the current instruction begins.
    std::size_t ip_ = 0;
    std::size_t sp_ = 0;
};

[[gnu::flatten]] void ZelkVM::run(const Chunk& chunk) {
    sp_ = 0;
    heap_.clear();
    sp_ = Execution(*this, chunk).dispatch();
}

} // namespace zelk
