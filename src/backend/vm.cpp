#include "backend/vm.hpp"

#include "util/text.hpp"

#include <string>

namespace zelk {
namespace {

[[noreturn]] void outOfBounds(std::string_view what) {
    throw RuntimeFault(concat("index out of bounds: ", what));
}

[[noreturn]] void unknownOpcode(std::uint8_t byte) {
    throw RuntimeFault(concat("value out of range: ", std::to_string(byte), " is not an opcode"));
}

} // namespace

/// One run of one chunk.
class ZelkVM::Execution {
public:
    Execution(ZelkVM& vm, const Chunk& chunk) : vm_(vm), code_(chunk.code), consts_(chunk.consts) {}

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

            case LoadVar: push(variable(readLong())); break;
            case StoreVar: variable(readLong()) = peek(); break;
            case LoadHeap: push(loadHeap(readLong())); break;
            case StoreHeap: storeHeap(readLong(), peek()); break;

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
    template <std::size_t width>
    std::span<const std::uint8_t, width> readBytes() {
        if (ip_ >= code_.size() || code_.size() - ip_ < width) {
            outOfBounds("read outside the code");
        }
        const auto bytes = code_.subspan(ip_).first<width>();
        ip_ += width;
        return bytes;
    }
    std::uint8_t readByte() { return readBytes<1>()[0]; }
    std::size_t readShort() { return fromDouble(readBytes<2>()); }
    std::size_t readLong() { return fromTriple(readBytes<3>()); }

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
        if (sp_ + 1 >= vm_.stack_.size()) {
            vm_.stack_.resize(2 * vm_.stack_.size() + 1);
        }
        vm_.stack_[sp_++] = value;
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
        return vm_.stack_[position];
    }

    ZelkObject loadHeap(std::size_t slot) const {
        if (slot >= vm_.heap_.size() || !vm_.heap_[slot]) {
            outOfBounds("load from a heap slot that was never stored");
        }
        return *vm_.heap_[slot];
    }
    void storeHeap(std::size_t slot, ZelkObject value) {
        if (slot >= vm_.heap_.size()) {
            vm_.heap_.resize(slot + 1);
        }
        vm_.heap_[slot] = value;
    }

    bool jumpIf(bool wanted, std::size_t target) {
        const bool taken = peek().boolean() == wanted;
        if (taken) {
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

    ZelkVM& vm_;
    std::span<const std::uint8_t> code_;
    std::span<const std::uint8_t> consts_;
    std::size_t ip_ = 0;
    std::size_t sp_ = 0;
};

void ZelkVM::run(const Chunk& chunk) {
    sp_ = 0;
    heap_.clear();
    sp_ = Execution(*this, chunk).dispatch();
}

} // namespace zelk
