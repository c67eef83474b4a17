#pragma once
// A doubly linked ring around a head node, kept in the order a stored comparator
// gives: comparator(listed, added) answers whether the added element goes after the
// listed one. The nodes of every list of one element type come from one allocator,
// made with the first such list and deleted with the last.
#include <cstddef>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/MemAllocator.h"
#include "engine/core/Types.h"

template <class T>
class SortedList {
  public:
    // Small values (pointers, numbers) are passed as they are, records by reference.
    using Param = std::conditional_t<std::is_scalar_v<T>, T, const T&>;
    using Comparator = bool (*)(Param listed, Param added);

    struct Node {
        Node* next = nullptr;
        Node* prev = nullptr;
    };
    struct ItemNode : Node {
        explicit ItemNode(Param e) : element(e) {}
        T element;
    };

    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        explicit Iterator(Node* n) : node_(n) {}
        T& operator*() const { return ElementOf(node_); }
        T* operator->() const { return &ElementOf(node_); }
        Iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            node_ = node_->next;
            return before;
        }
        bool operator==(const Iterator&) const = default;
        Node* GetNode() const { return node_; }

      private:
        Node* node_;
    };

    explicit SortedList(Comparator comparator) : comparator_(comparator) {
        if (livingLists_++ == 0) pool_ = new MemAllocator("SortedList");
        void* block = nullptr;
        if (Pool()->Allocate(sizeof(Node), &block) == 0) head_ = new (block) Node;
        if (head_) head_->next = head_->prev = head_;
    }

    ~SortedList() {
        if (head_) {
            EraseRange(head_->next, head_);
            head_->~Node();
            MemFree(head_);
        }
        if (--livingLists_ == 0) {
            delete pool_;
            pool_ = nullptr;
        }
    }

    SortedList(const SortedList&) = delete;
    SortedList& operator=(const SortedList&) = delete;

    // A copy of e before the first listed element it may not follow; null (nothing
    // inserted) when no node can be had.
    Node* Insert(Param e) {
        if (!head_) return nullptr;
        void* block = nullptr;
        if (Pool()->Allocate(sizeof(ItemNode), &block) != 0) return nullptr;
        Node* node = new (block) ItemNode(e);
        LinkBefore(node, PlaceFor(e));
        return node;
    }

    // The first node holding an element equal to e, or the head.
    Node* Find(Param e) const {
        if (!head_) return nullptr;
        for (Node* n = head_->next; n != head_; n = n->next) {
            if (ElementOf(n) == e) return n;
        }
        return head_;
    }

    // Moves the node to where its element now belongs; the head stays.
    void Resort(Node* node) {
        if (!node || node == head_) return;
        Unlink(node);
        LinkBefore(node, PlaceFor(ElementOf(node)));
    }

    void Erase(Node* node) {
        if (!node || node == head_) return;
        Unlink(node);
        static_cast<ItemNode*>(node)->~ItemNode();
        MemFree(node);
    }

    // From first up to, not including, last.
    void EraseRange(Node* first, Node* last) {
        while (first && first != last && first != head_) {
            Node* next = first->next;
            Erase(first);
            first = next;
        }
    }

    Node* Head() const { return head_; }
    Node* First() const { return head_ ? head_->next : nullptr; }
    bool IsEmpty() const { return !head_ || head_->next == head_; }
    Iterator begin() const { return Iterator(First()); }
    Iterator end() const { return Iterator(head_); }

    static T& ElementOf(Node* node) { return static_cast<ItemNode*>(node)->element; }
    // The allocator the nodes of this element type come from.
    static MemAllocator* Pool() { return pool_ ? pool_ : gDefaultAllocator; }

  private:
    Node* PlaceFor(Param e) const {
        Node* n = head_->next;
        while (n != head_ && comparator_(ElementOf(n), e)) n = n->next;
        return n;
    }
    static void LinkBefore(Node* node, Node* at) {
        node->next = at;
        node->prev = at->prev;
        at->prev->next = node;
        at->prev = node;
    }
    static void Unlink(Node* node) {
        node->prev->next = node->next;
        node->next->prev = node->prev;
        node->next = node->prev = nullptr;
    }

    Comparator comparator_;
    Node* head_ = nullptr;

    static inline MemAllocator* pool_ = nullptr;
    static inline u32 livingLists_ = 0;
};
