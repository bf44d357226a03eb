// A small assembler for script bytecode, used by the tests and the benchmark: instructions by
// opcode with numeric operands, and named labels for jump and task targets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "gfx/korvu/korvu_opcodes.h"

class KorvuAssembler {
public:
    // An instruction with its operands in order; each takes the width the opcode gives it.
    KorvuAssembler& Op(KorvuOp op, uint32_t a = 0, uint32_t b = 0) {
        code_.push_back(static_cast<uint8_t>(op));
        const std::vector<int32_t> widths = OperandWidths(op);
        if (!widths.empty()) {
            Put(a, widths[0]);
        }
        if (widths.size() > 1) {
            Put(b, widths[1]);
        }
        return *this;
    }

    // A jump (absolute or relative) or START_TASK to a label, placed before or after.
    KorvuAssembler& To(KorvuOp op, const std::string& label) {
        const int32_t at = Here();
        code_.push_back(static_cast<uint8_t>(op));
        const int32_t width = kKorvuOperandLength[static_cast<int32_t>(op)];
        fixups_.push_back({at, op, label});
        Put(0, width);
        return *this;
    }

    KorvuAssembler& Label(const std::string& name) {
        labels_[name] = Here();
        return *this;
    }

    // Raw bytes, for code the verifier must refuse.
    KorvuAssembler& Bytes(std::initializer_list<uint8_t> bytes) {
        code_.insert(code_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    int32_t Here() const { return static_cast<int32_t>(code_.size()); }
    int32_t At(const std::string& label) const {
        auto found = labels_.find(label);
        return found != labels_.end() ? found->second : -1;
    }

    // The code with every label reference resolved (an unknown label gives target 0).
    std::vector<uint8_t> Finish() const {
        std::vector<uint8_t> code = code_;
        for (const Fixup& fixup : fixups_) {
            const int32_t target = At(fixup.label) < 0 ? 0 : At(fixup.label);
            const int32_t width = kKorvuOperandLength[static_cast<int32_t>(fixup.op)];
            const int32_t next = fixup.at + 1 + width;
            uint32_t operand = static_cast<uint32_t>(target);
            if (fixup.op == KorvuOp::JumpRel || fixup.op == KorvuOp::JumpRelIfTrue ||
                fixup.op == KorvuOp::JumpRelIfFalse) {
                const int32_t distance = target - next;
                operand = distance < 0 ? 0x8000u | static_cast<uint32_t>(-distance)
                                       : static_cast<uint32_t>(distance);
            } else if (fixup.op == KorvuOp::StartTask) {
                operand = static_cast<uint32_t>(target - next);
            }
            for (int32_t i = 0; i < width; ++i) {
                code[static_cast<size_t>(fixup.at + 1 + i)] =
                    static_cast<uint8_t>(operand >> (8 * (width - 1 - i)));
            }
        }
        return code;
    }

    // How the opcode's operand bytes split into operands.
    static std::vector<int32_t> OperandWidths(KorvuOp op) {
        switch (op) {
            case KorvuOp::CopyLocal:
                return {1, 1};
            case KorvuOp::SetGlobalFromLocal:
                return {2, 1};
            case KorvuOp::RefElement:
                return {2, 2};
            default: {
                const int32_t n = kKorvuOperandLength[static_cast<int32_t>(op)];
                return n == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{n};
            }
        }
    }

private:
    struct Fixup {
        int32_t at;
        KorvuOp op;
        std::string label;
    };

    void Put(uint32_t value, int32_t width) {
        for (int32_t i = width - 1; i >= 0; --i) {
            code_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<uint8_t> code_;
    std::map<std::string, int32_t> labels_;
    std::vector<Fixup> fixups_;
};
