// ZANTH.EXE's start-up on processors older than a 386. DOSBox offers nothing
// older, so the program's entry runs here on a small 8086 interpreter that knows
// only the 8086 instructions a processor check needs: an opcode it does not know
// stops the run, so the code before the check passes must be 8086 code. The
// FLAGS register behaves as on each processor: bits 12 to 15 always set on an
// 8086, always clear on a 286 in real mode, bits 12 to 14 writable on a 386.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum class Processor { I8086, I286, I386 };

constexpr std::uint16_t ZeroFlag = 0x40;
constexpr std::uint16_t InterruptFlag = 0x200;

struct Machine {
    Processor processor;
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(1 << 20);
    std::array<std::uint16_t, 8> r{}; // AX CX DX BX SP BP SI DI, in encoding order
    std::array<std::uint16_t, 4> s{}; // ES CS SS DS
    std::uint16_t ip = 0, flags = 0;

    std::uint8_t& At(std::uint16_t segment, std::uint16_t offset) { return memory[(segment * 16u + offset) & 0xFFFFF]; }
    std::uint8_t Fetch() { return At(s[1], ip++); }
    std::uint16_t Fetch16() { std::uint16_t low = Fetch(); return static_cast<std::uint16_t>(low | Fetch() << 8); }
    void Push(std::uint16_t value) { r[4] -= 2; At(s[2], r[4]) = value & 0xFF; At(s[2], r[4] + 1) = value >> 8; }
    std::uint16_t Pop() { std::uint16_t value = static_cast<std::uint16_t>(At(s[2], r[4]) | At(s[2], r[4] + 1) << 8); r[4] += 2; return value; }

    void SetFlags(std::uint16_t value)
    {
        value |= 0x0002;
        if (processor == Processor::I8086) value |= 0xF000;
        if (processor == Processor::I286) value &= 0x0FFF;
        if (processor == Processor::I386) value &= 0x7FFF;
        flags = value;
    }
    void SetZero(std::uint16_t result) { flags = static_cast<std::uint16_t>(result ? flags & ~ZeroFlag : flags | ZeroFlag); }
};

struct Outcome {
    std::string printed;        // through function 09h
    int exitCode = -1;          // through function 4Ch; -1 if the run did not exit
    std::uint8_t stoppedAt = 0; // the opcode the interpreter did not know
    std::uint16_t flagsAtEnd = 0;
};

constexpr std::uint16_t PspSegment = 0x0FF0, LoadSegment = 0x1000;

Machine Loaded(Processor processor, const std::vector<std::uint8_t>& exe)
{
    Machine m{processor};
    auto word = [&](std::size_t at) { return static_cast<std::uint16_t>(exe.at(at) | exe.at(at + 1) << 8); };
    std::size_t header = word(8) * 16u;
    std::copy(exe.begin() + static_cast<std::ptrdiff_t>(header), exe.end(), m.memory.begin() + LoadSegment * 16);
    m.s = {PspSegment, static_cast<std::uint16_t>(LoadSegment + word(22)),
           static_cast<std::uint16_t>(LoadSegment + word(14)), PspSegment};
    m.r[4] = word(16);
    m.ip = word(20);
    m.SetFlags(InterruptFlag);
    return m;
}

void Dos(Machine& m, Outcome& outcome)
{
    switch (m.r[0] >> 8) {
    case 0x09:
        for (std::uint16_t at = m.r[2]; m.At(m.s[3], at) != '$'; ++at) outcome.printed += static_cast<char>(m.At(m.s[3], at));
        break;
    case 0x4C: outcome.exitCode = m.r[0] & 0xFF; break;
    default: ADD_FAILURE() << "unexpected DOS function " << (m.r[0] >> 8);
    }
}

// Runs from the entry point until the program exits or meets an instruction
// outside the interpreter's set.
Outcome RunEntry(Processor processor, const std::vector<std::uint8_t>& exe)
{
    Machine m = Loaded(processor, exe);
    Outcome outcome;
    for (int steps = 0; steps < 1000 && outcome.exitCode < 0; ++steps) {
        std::uint8_t op = m.Fetch();
        if (op >= 0x50 && op <= 0x57) m.Push(m.r[op - 0x50]);
        else if (op >= 0x58 && op <= 0x5F) m.r[op - 0x58] = m.Pop();
        else if (op >= 0xB8 && op <= 0xBF) m.r[op - 0xB8] = m.Fetch16();
        else if (op >= 0xB4 && op <= 0xB7) m.r[op - 0xB4] = static_cast<std::uint16_t>((m.r[op - 0xB4] & 0xFF) | m.Fetch() << 8);
        else if (op == 0x9C) m.Push(m.flags);
        else if (op == 0x9D) m.SetFlags(m.Pop());
        else if ((op == 0x89 || op == 0x8C || op == 0x8E) && (m.memory[(m.s[1] * 16u + m.ip) & 0xFFFFF] >> 6) == 3) {
            std::uint8_t modrm = m.Fetch();
            int reg = modrm >> 3 & 7, rm = modrm & 7;
            if (op == 0x89) m.r[rm] = m.r[reg];
            if (op == 0x8C) m.r[rm] = m.s[reg & 3];
            if (op == 0x8E) m.s[reg & 3] = m.r[rm];
        } else if (op == 0x25) m.SetZero(m.r[0] &= m.Fetch16());
        else if (op == 0x0D) m.SetZero(m.r[0] |= m.Fetch16());
        else if (op == 0x3D) m.SetZero(static_cast<std::uint16_t>(m.r[0] - m.Fetch16()));
        else if (op == 0xA9) m.SetZero(m.r[0] & m.Fetch16());
        else if (op == 0x74 || op == 0x75 || op == 0xEB) {
            auto distance = static_cast<std::int8_t>(m.Fetch());
            bool zero = m.flags & ZeroFlag;
            if (op == 0xEB || zero == (op == 0x74)) m.ip = static_cast<std::uint16_t>(m.ip + distance);
        } else if (op == 0xCD && m.Fetch() == 0x21) Dos(m, outcome);
        else {
            outcome.stoppedAt = op;
            break;
        }
    }
    outcome.flagsAtEnd = m.flags;
    return outcome;
}

std::vector<std::uint8_t> ZanthExe()
{
    std::ifstream file(ZANTH_EXE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(ProcessorCheck, OlderThanA386GetsOneLineAndAnExitCode)
{
    std::vector<std::uint8_t> exe = ZanthExe();
    if (exe.empty()) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << "no " << ZANTH_EXE;
        GTEST_SKIP() << "no " << ZANTH_EXE;
    }
    struct Case {
        Processor processor;
        const char* printed;
        int exitCode;
    };
    const Case cases[] = {
        {Processor::I8086, "ZANTH needs a 386 or later processor.\r\n", 255},
        {Processor::I286, "ZANTH needs a 386 or later processor.\r\n", 255},
        // The check passes: the run goes on into 386 code (an operand size
        // prefix), having printed nothing.
        {Processor::I386, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.processor));
        Outcome outcome = RunEntry(c.processor, exe);
        EXPECT_EQ(outcome.printed, c.printed);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.stoppedAt, c.exitCode < 0 ? 0x66 : 0) << "an instruction an 8086 does not have";
        EXPECT_TRUE(outcome.flagsAtEnd & InterruptFlag) << "interrupts left off";
    }
}

} // namespace
