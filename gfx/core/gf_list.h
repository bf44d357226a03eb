// GfDoubleLinkedSequence, the linked container with a cursor, and the lists built on it.
#pragma once

#include <type_traits>

#include "gfx/core/gf_delegate.h"

// Item equality for Contains: == (so pointers by identity, strings by string equality),
// delegates by the searched-for delegate's Equals.
template <typename T>
bool GfSequenceItemEquals(const T& wanted, const T& item) {
    return wanted == item;
}
template <typename R>
bool GfSequenceItemEquals(const GfDelegate<R>& wanted, const GfDelegate<R>& item) {
    return wanted.Equals(item);
}
template <typename R, typename A>
bool GfSequenceItemEquals(const GfDelegate1<R, A>& wanted, const GfDelegate1<R, A>& item) {
    return wanted.Equals(item);
}

template <typename T>
class GfListIterator;

// A doubly linked sequence of items held by value, with one cursor that searches,
// insertions and removals move. There is no stored count: positions are walks.
//
// Where there is no node to give, the reading forms (At, GetCurrent) hand out the
// sequence's default item, a default-constructed T shared by every miss; it is read-only
// so that no caller can change what later misses return. The pointer forms (AtPtr,
// GetCurrentPtr) give null instead and are how owners change an item in place.
//
// Pointer items are only dropped on removal, never deleted (see GfList::DestroyWithItems).
template <typename T>
class GfDoubleLinkedSequence {
public:
    GfDoubleLinkedSequence() { LinkEmpty(); }
    // A copy holds copies of the items in order, its cursor on the copy of the source's.
    GfDoubleLinkedSequence(const GfDoubleLinkedSequence& other) {
        LinkEmpty();
        CopyFrom(other);
    }
    GfDoubleLinkedSequence& operator=(const GfDoubleLinkedSequence& other) {
        if (&other != this) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~GfDoubleLinkedSequence() { Clear(); }

    // Counted by walking every node.
    int Count() const {
        int count = 0;
        for (const Link* link = head.next; link != &tail; link = link->next) {
            ++count;
        }
        return count;
    }
    bool IsEmpty() const { return head.next == &tail; }

    // The item at a position from 0, or the default item when there is none. Moves nothing.
    const T& At(int index) const {
        const Node* node = NodeAt(index);
        return node != nullptr ? node->item : defaultItem;
    }
    T* AtPtr(int index) {
        Node* node = NodeAt(index);
        return node != nullptr ? &node->item : nullptr;
    }

    // The item under the cursor, or the default item when there is no cursor node.
    const T& GetCurrent() const { return current != nullptr ? current->item : defaultItem; }
    T* GetCurrentPtr() { return current != nullptr ? &current->item : nullptr; }

    // Cursor moves; each gives false and leaves the cursor alone when there is no such node.
    bool First() { return MoveTo(FirstNode()); }
    bool Last() { return MoveTo(LastNode()); }
    bool Next() { return current != nullptr && MoveTo(Following(current)); }

    // Neither push moves the cursor.
    void PushBack(const T& item) { LinkBefore(new Node(item), &tail); }
    void PushFront(const T& item) { LinkBefore(new Node(item), head.next); }

    // Puts a copy of the item in front of the cursor node and moves the cursor onto it;
    // false, and nothing inserted, without a cursor node.
    bool InsertBeforeCursor(const T& item) {
        if (current == nullptr) {
            return false;
        }
        Node* node = new Node(item);
        LinkBefore(node, current);
        current = node;
        return true;
    }

    // Destroys the cursor node and moves the cursor to the node that followed it; false when
    // there was no cursor node or the removed node was the last (the cursor is then none).
    bool RemoveCurrent() { return RemoveCursorNode(true); }

    // Walks the cursor from the first node: true with the cursor on the first equal item;
    // false with the cursor on the last node (untouched when the sequence is empty).
    bool Contains(const T& item) {
        if (!First()) {
            return false;
        }
        do {
            if (GfSequenceItemEquals(item, current->item)) {
                return true;
            }
        } while (Next());
        return false;
    }

    // Destroys every node front to back; the cursor becomes none.
    void Clear() {
        current = nullptr;
        while (head.next != &tail) {
            Node* node = static_cast<Node*>(head.next);
            Unlink(node);
            delete node;
        }
    }

protected:
    struct Link {
        Link* next = nullptr;
        Link* prev = nullptr;
    };
    struct Node : Link {
        explicit Node(const T& value) : item(value) {}
        T item;
    };

    Node* FirstNode() const { return head.next != &tail ? static_cast<Node*>(head.next) : nullptr; }
    Node* LastNode() const { return tail.prev != &head ? static_cast<Node*>(tail.prev) : nullptr; }
    Node* Following(const Node* node) const {
        return node->next != &tail ? static_cast<Node*>(node->next) : nullptr;
    }
    Node* Preceding(const Node* node) const {
        return node->prev != &head ? static_cast<Node*>(node->prev) : nullptr;
    }

    // The list form moves the cursor forward after a removal, the stack form backward.
    bool RemoveCursorNode(bool forward) {
        if (current == nullptr) {
            return false;
        }
        Node* removed = current;
        current = forward ? Following(removed) : Preceding(removed);
        Unlink(removed);
        delete removed;
        return current != nullptr;
    }

    Node* current = nullptr;

private:
    friend class GfListIterator<T>;

    void LinkEmpty() {
        head.next = &tail;
        tail.prev = &head;
    }
    static void LinkBefore(Node* node, Link* before) {
        node->prev = before->prev;
        node->next = before;
        before->prev->next = node;
        before->prev = node;
    }
    static void Unlink(Node* node) {
        node->next->prev = node->prev;
        node->prev->next = node->next;
        node->next = nullptr;
        node->prev = nullptr;
    }
    bool MoveTo(Node* node) {
        if (node == nullptr) {
            return false;
        }
        current = node;
        return true;
    }
    Node* NodeAt(int index) const {
        if (index < 0) {
            return nullptr;
        }
        for (Link* link = head.next; link != &tail; link = link->next) {
            if (index-- == 0) {
                return static_cast<Node*>(link);
            }
        }
        return nullptr;
    }
    void CopyFrom(const GfDoubleLinkedSequence& other) {
        current = nullptr;
        for (const Link* link = other.head.next; link != &other.tail; link = link->next) {
            const Node* source = static_cast<const Node*>(link);
            Node* copy = new Node(source->item);
            LinkBefore(copy, &tail);
            if (source == other.current) {
                current = copy;
            }
        }
    }

    // Sentinels: data nodes always lie between them.
    Link head;
    Link tail;
    const T defaultItem{};
};

// The general list.
template <typename T>
class GfList : public GfDoubleLinkedSequence<T> {
public:
    ~GfList() override = default;

    // For a list that owns what its pointers designate: deletes every non-null item through
    // its virtual destructor, then empties the list (the list object itself stays usable).
    void DestroyWithItems() {
        static_assert(std::is_pointer<T>::value, "DestroyWithItems needs a list of pointers");
        static_assert(std::has_virtual_destructor<std::remove_pointer_t<T>>::value,
                      "items are deleted through a base pointer");
        for (bool more = this->First(); more; more = this->Next()) {
            delete this->current->item;
            this->current->item = nullptr;
        }
        this->Clear();
    }
};

// First in, first out: the front of the queue is the first node.
template <typename T>
class GfQueue : public GfDoubleLinkedSequence<T> {
public:
    ~GfQueue() override = default;

    void Enqueue(const T& item) { this->PushBack(item); }
    // The front item, removed (the cursor ends on the new front, or none); a default item
    // and no change when the queue is empty.
    T Dequeue() {
        if (!this->First()) {
            return T{};
        }
        T item = this->current->item;
        this->RemoveCurrent();
        return item;
    }
};

// Last in, first out: pushing is PushBack and the top is the last node. To pop, put the
// cursor on the top with Last, take the item, then RemoveCurrent, which leaves the cursor on
// the new top.
template <typename T>
class GfStack : public GfDoubleLinkedSequence<T> {
public:
    ~GfStack() override = default;

    // Moves the cursor to the node that preceded the removed one; false when there was no
    // cursor node or the removed node was the first. Not virtual: a stack reached through a
    // GfDoubleLinkedSequence reference removes in the list form.
    bool RemoveCurrent() { return this->RemoveCursorNode(false); }
};

// A read-only walk over a sequence's nodes with a position of its own: the sequence's
// cursor is not touched. The walk is invalid once the node it stands on is removed, so
// owners that remove items during a walk defer the removal until it ends.
//
//   for (GfListIterator<GfGuiControl*> it(children); !it.IsAtEnd(); it.Next()) { ... }
template <typename T>
class GfListIterator {
public:
    explicit GfListIterator(const GfDoubleLinkedSequence<T>& sequence)
        : sequence(&sequence), node(sequence.FirstNode()), atEnd(node == nullptr) {}

    // The item of the current node (after the walk ran off the end, still the last one);
    // the sequence's default item when the sequence was empty.
    const T& GetCurrent() const { return node != nullptr ? node->item : sequence->defaultItem; }
    // Moves to the following node; at the last node sets the end flag and changes nothing else.
    bool Next() {
        const Node* following = node != nullptr ? sequence->Following(node) : nullptr;
        if (following == nullptr) {
            atEnd = true;
            return false;
        }
        node = following;
        ++index;
        return true;
    }
    bool IsAtEnd() const { return atEnd; }
    int GetIndex() const { return index; }

private:
    using Node = typename GfDoubleLinkedSequence<T>::Node;

    const GfDoubleLinkedSequence<T>* sequence;
    const Node* node;
    bool atEnd;
    int index = 0;
};
