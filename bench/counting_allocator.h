// Counts the program's heap allocations, so that a benchmark can show that its steady-state
// frames allocate nothing. Replaces the global operator new and delete: include it in exactly
// one source file of a benchmark program (every bench/*_bench.cpp is its own program).
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<std::uint64_t> allocations{0};
// With BENCH_TRAP_ALLOCATIONS set, an allocation inside a window raises SIGTRAP, so that a
// debugger shows where it came from (gdb --args ..., then bt).
inline std::atomic<bool> trapping{false};

inline void Counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (trapping.load(std::memory_order_relaxed)) std::raise(SIGTRAP);
}

// Allocations made by the calling code between construction and `count()` (or destruction).
class AllocationWindow {
public:
    AllocationWindow() : _start(allocations.load(std::memory_order_relaxed)) {
        trapping = std::getenv("BENCH_TRAP_ALLOCATIONS") != nullptr;
    }
    ~AllocationWindow() { trapping = false; }
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;
    std::uint64_t count() const { return allocations.load(std::memory_order_relaxed) - _start; }
    void Close() { trapping = false; }

private:
    std::uint64_t _start;
};

}  // namespace bench

// GCC pairs an inlined operator new with the free below and warns of a mismatch; every block
// here comes from malloc or aligned_alloc, which free releases.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::Counted();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    bench::Counted();
    const auto alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* block = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop
