// Singly linked lists whose nodes are all allocated when the list is built;
// afterwards no operation allocates or frees. A pool is a pair of lists over
// one fixed array of records (free and used); a record moves between them by
// taking a node from one list and giving the item to the other.
//
// Iteration, removing the current item on the way:
//   for (QwntIterator<T> it = list.begin(); !(it == list.end()); it.advance()) {
//       if (done(it.item())) { list.remove(it.item()); it.markErased(); }
//   }
// Only the current item may be removed during a walk.
#ifndef RDQ4_QWNT_LIST_H
#define RDQ4_QWNT_LIST_H

#include <cstdint>
#include <new>

namespace QWNT {

const int32_t kListFailed = static_cast<int32_t>(0x80000000u);

template <class T>
class QwntList;

template <class T>
class QwntListElement {
public:
    QwntListElement() = default;
    virtual ~QwntListElement() = default;

    QwntListElement* m_next = nullptr;
    T* m_item = nullptr;
};

template <class T>
class QwntIterator : public QwntListElement<T> {
public:
    T* item() const { return this->m_item; }
    int32_t position() const { return m_position; }
    // The walk goes on from the node taken before the current one was removed.
    void markErased() { m_erased = 1; }
    void advance()
    {
        if (m_position != m_size)
            ++m_position;
        QwntListElement<T>* next = this->m_next;
        this->m_item = next ? next->m_item : nullptr;
        this->m_next = next ? next->m_next : nullptr;
        if (m_erased) {
            if (m_position > 0)
                --m_position;
            if (m_size > 0)
                --m_size;
            m_erased = 0;
        }
    }
    bool operator==(const QwntIterator& o) const
    {
        return m_position == o.m_position && this->m_item == o.m_item && this->m_next == o.m_next;
    }
    bool operator!=(const QwntIterator& o) const { return !(*this == o); }

private:
    friend class QwntList<T>;
    int32_t m_position = 0;
    int32_t m_size = 0;
    uint8_t m_erased = 0;
};

template <class T>
class QwntList {
public:
    // An empty list with `capacity` spare nodes.
    explicit QwntList(uint32_t capacity)
    {
        allocate(capacity);
        for (uint32_t i = 0; i < m_capacity; ++i)
            appendSpare(&m_nodes[i]);
    }
    // A full list over `count` records, in array order.
    QwntList(T* items, uint32_t count)
    {
        allocate(count);
        for (uint32_t i = 0; i < m_capacity; ++i) {
            m_nodes[i].m_item = &items[i];
            linkTail(&m_nodes[i]);
        }
        m_size = m_capacity;
    }
    virtual ~QwntList() { delete[] m_nodes; }
    QwntList(const QwntList&) = delete;
    QwntList& operator=(const QwntList&) = delete;

    int32_t pushBack(T* item)
    {
        if (m_size >= m_capacity || !m_spareHead)
            return kListFailed;
        QwntListElement<T>* node = m_spareHead;
        m_spareHead = node->m_next;
        if (!m_spareHead)
            m_spareTail = nullptr;
        node->m_next = nullptr;
        node->m_item = item;
        linkTail(node);
        ++m_size;
        return 0;
    }

    int32_t removeHead()
    {
        if (!m_head)
            return kListFailed;
        QwntListElement<T>* node = m_head;
        m_head = node->m_next;
        if (!m_head)
            m_tail = nullptr;
        release(node);
        return 0;
    }

    int32_t remove(T* item)
    {
        if (!m_head)
            return kListFailed;
        if (m_head->m_item == item)
            return removeHead();
        for (QwntListElement<T>* prev = m_head; prev->m_next; prev = prev->m_next) {
            QwntListElement<T>* node = prev->m_next;
            if (node->m_item != item)
                continue;
            prev->m_next = node->m_next;
            if (m_tail == node)
                m_tail = prev;
            release(node);
            return 0;
        }
        return kListFailed;
    }

    QwntIterator<T> begin() const
    {
        QwntIterator<T> it;
        it.m_next = m_head ? m_head->m_next : nullptr;
        it.m_item = m_head ? m_head->m_item : nullptr;
        it.m_position = 0;
        it.m_size = static_cast<int32_t>(m_size);
        return it;
    }
    QwntIterator<T> end() const
    {
        QwntIterator<T> it;
        it.m_position = static_cast<int32_t>(m_size);
        it.m_size = static_cast<int32_t>(m_size);
        return it;
    }

    T* front() const { return m_head ? m_head->m_item : nullptr; }
    T* back() const { return m_tail ? m_tail->m_item : nullptr; }
    bool contains(const T* item) const
    {
        for (QwntListElement<T>* n = m_head; n; n = n->m_next)
            if (n->m_item == item)
                return true;
        return false;
    }
    uint32_t size() const { return m_size; }
    uint32_t capacity() const { return m_capacity; }

private:
    void allocate(uint32_t count)
    {
        m_nodes = count ? new (std::nothrow) QwntListElement<T>[count] : nullptr;
        m_capacity = m_nodes ? count : 0;
    }
    void linkTail(QwntListElement<T>* node)
    {
        node->m_next = nullptr;
        if (m_tail)
            m_tail->m_next = node;
        else
            m_head = node;
        m_tail = node;
    }
    void appendSpare(QwntListElement<T>* node)
    {
        node->m_next = nullptr;
        node->m_item = nullptr;
        if (m_spareTail)
            m_spareTail->m_next = node;
        else
            m_spareHead = node;
        m_spareTail = node;
    }
    void release(QwntListElement<T>* node)
    {
        appendSpare(node);
        --m_size;
    }

    QwntListElement<T>* m_head = nullptr;
    QwntListElement<T>* m_tail = nullptr;
    QwntListElement<T>* m_nodes = nullptr;
    QwntListElement<T>* m_spareHead = nullptr;
    QwntListElement<T>* m_spareTail = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

} // namespace QWNT

#endif
